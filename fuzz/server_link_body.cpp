// Linking bodies (a Google ID token, a Play Games code) come from signed-in players, who
// may still send anything.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "server/http/request_bodies.h"

using namespace server;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  if (auto token = ParseGoogleLinkBody(body)) {
    if (token->size() > 8 * 1024) std::abort();
  }
  if (auto code = ParsePlayGamesLinkBody(body)) {
    if (code->codeVerifier.size() > 8 * 1024) std::abort();
  }
  return 0;
}
