#include "server/rooms/resume_token.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace server::rooms {

std::string NewResumeToken() {
  std::array<unsigned char, 32> bytes{};
  // A guessable secret would hand seats to strangers: no generator, no service.
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1)
    throw std::runtime_error("no random source for resume tokens");
  std::string token;
  token.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    token.push_back("0123456789abcdef"[b >> 4]);
    token.push_back("0123456789abcdef"[b & 15]);
  }
  return token;
}

bool SameResumeToken(std::string_view a, std::string_view b) {
  return !a.empty() && a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace server::rooms
