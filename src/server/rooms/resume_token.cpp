#include "server/rooms/resume_token.h"

#include "server/crypto/secrets.h"

namespace server::rooms {

std::string NewResumeToken() {
  // A guessable secret would hand seats to strangers: with no generator this throws, and
  // the service does not serve.
  const std::string bytes = server::RandomBytes(32);
  std::string token;
  token.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    token.push_back("0123456789abcdef"[b >> 4]);
    token.push_back("0123456789abcdef"[b & 15]);
  }
  return token;
}

bool SameResumeToken(std::string_view a, std::string_view b) {
  return !a.empty() && server::ConstantTimeEquals(a, b);
}

}  // namespace server::rooms
