// Sign-in bodies (anonymous, Google, Play Games) arrive from anyone: parsing any bytes must
// neither crash nor accept something that is not an object of bounded strings.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "server/http/request_bodies.h"

using namespace server;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  if (auto anonymous = ParseAnonymousSignInBody(body)) {
    if (anonymous->deviceCredential.size() > 8 * 1024) std::abort();
  }
  if (auto google = ParseGoogleSignInBody(body)) {
    if (google->idToken.size() > 8 * 1024) std::abort();
  }
  if (auto playGames = ParsePlayGamesSignInBody(body)) {
    if (playGames->code.redirectUri.size() > 8 * 1024) std::abort();
  }
  return 0;
}
