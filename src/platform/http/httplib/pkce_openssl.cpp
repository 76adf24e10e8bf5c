#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cstdint>
#include <vector>

#include "platform/http/pkce.h"

namespace platform::http {
namespace {

std::string Base64Url(const std::uint8_t* data, std::size_t size) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  std::uint32_t bits = 0;
  int held = 0;
  for (std::size_t i = 0; i < size; ++i) {
    bits = (bits << 8) | data[i];
    held += 8;
    while (held >= 6) {
      held -= 6;
      out += kAlphabet[(bits >> held) & 63];
    }
  }
  if (held > 0) out += kAlphabet[(bits << (6 - held)) & 63];
  return out;
}

}  // namespace

std::string RandomUrlToken(std::size_t bytes) {
  std::vector<std::uint8_t> random(bytes);
  // Without the system's random source no sign-in can be safe: nothing to fall back to.
  if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) return {};
  return Base64Url(random.data(), random.size());
}

std::string PkceChallenge(std::string_view verifier) {
  std::uint8_t digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size(), digest);
  return Base64Url(digest, sizeof digest);
}

PkcePair MakePkcePair() {
  PkcePair pair{.verifier = RandomUrlToken(32)};  // 32 bytes: 43 characters
  if (!pair.verifier.empty()) pair.challenge = PkceChallenge(pair.verifier);
  return pair;
}

}  // namespace platform::http
