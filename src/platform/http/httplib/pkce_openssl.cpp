#include <openssl/rand.h>
#include <openssl/sha.h>

#include <cstdint>
#include <vector>

#include "codec/base64.h"
#include "platform/http/pkce.h"

namespace platform::http {

std::string RandomUrlToken(std::size_t bytes) {
  std::vector<std::uint8_t> random(bytes);
  // Without the system's random source no sign-in can be safe: nothing to fall back to.
  if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) return {};
  return codec::EncodeBase64Url(random);
}

std::string PkceChallenge(std::string_view verifier) {
  std::uint8_t digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(verifier.data()), verifier.size(), digest);
  return codec::EncodeBase64Url(digest);
}

PkcePair MakePkcePair() {
  PkcePair pair{.verifier = RandomUrlToken(32)};  // 32 bytes: 43 characters
  if (!pair.verifier.empty()) pair.challenge = PkceChallenge(pair.verifier);
  return pair;
}

}  // namespace platform::http
