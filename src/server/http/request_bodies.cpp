/*
 * Turns JSON request bodies into typed structs. Each parser passes its field names to
 * StringFields, which does the checking and returns the values in the same order, and then moves
 * them into its struct by index. The first failed check ends the parse and its error is passed on
 * unchanged.
 */
#include "server/http/request_bodies.h"

#include <array>
#include <nlohmann/json.hpp>

namespace server {
namespace {

using Json = nlohmann::json;

// Tokens from providers are a few kilobytes; anything else is much shorter.
constexpr std::size_t kFieldMaxBytes = 8 * 1024;

// N ties the number of names to the number of values, so values[i] belongs to names[i]. Empty
// strings are accepted; judging them is left to the services.
template <std::size_t N>
Result<std::array<std::string, N>> StringFields(std::string_view body,
                                                const std::array<const char*, N>& names) {
  // Tested before parsing, so an oversized body costs no parsing work. A body of exactly the cap,
  // 16384 bytes, passes.
  if (body.size() > kJsonBodyMaxBytes) {
    return MakeError(ErrorCode::kTooLarge, "the request body is too large");
  }
  // With exceptions off, broken JSON yields a discarded value, which is not an object, so the next
  // test catches both bad syntax and a wrong top-level type.
  const Json json = Json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return MakeError(ErrorCode::kInvalidRequest, "expected a JSON object");
  std::array<std::string, N> values;
  for (std::size_t i = 0; i < N; ++i) {
    const auto it = json.find(names[i]);
    if (it == json.end() || !it->is_string()) {
      return MakeError(ErrorCode::kInvalidRequest, std::string("missing string field ") + names[i]);
    }
    values[i] = it->template get<std::string>();
    // Measures the decoded string in bytes, after JSON escapes are resolved: 8192 passes, 8193 is
    // refused.
    if (values[i].size() > kFieldMaxBytes) {
      return MakeError(ErrorCode::kInvalidRequest, std::string("field too long: ") + names[i]);
    }
  }
  return values;
}

}  // namespace

Result<AnonymousSignInBody> ParseAnonymousSignInBody(std::string_view body) {
  auto fields = StringFields<1>(body, {"deviceCredential"});
  if (!fields) return fields.error();
  return AnonymousSignInBody{.deviceCredential = std::move(fields.value()[0])};
}

Result<GoogleSignInBody> ParseGoogleSignInBody(std::string_view body) {
  auto fields = StringFields<2>(body, {"idToken", "deviceCredential"});
  if (!fields) return fields.error();
  return GoogleSignInBody{.idToken = std::move(fields.value()[0]),
                          .deviceCredential = std::move(fields.value()[1])};
}

// The indexes below follow this list of names, so reordering one without the other would silently
// swap values, as all are strings.
Result<PlayGamesSignInBody> ParsePlayGamesSignInBody(std::string_view body) {
  auto fields = StringFields<4>(body, {"code", "codeVerifier", "redirectUri", "deviceCredential"});
  if (!fields) return fields.error();
  auto& f = fields.value();
  return PlayGamesSignInBody{.code = {.code = std::move(f[0]),
                                      .codeVerifier = std::move(f[1]),
                                      .redirectUri = std::move(f[2])},
                             .deviceCredential = std::move(f[3])};
}

Result<std::string> ParseGoogleLinkBody(std::string_view body) {
  auto fields = StringFields<1>(body, {"idToken"});
  if (!fields) return fields.error();
  return std::move(fields.value()[0]);
}

// Same first three fields as the sign-in, in the same order, without the device credential.
Result<PlayGamesCode> ParsePlayGamesLinkBody(std::string_view body) {
  auto fields = StringFields<3>(body, {"code", "codeVerifier", "redirectUri"});
  if (!fields) return fields.error();
  auto& f = fields.value();
  return PlayGamesCode{
      .code = std::move(f[0]), .codeVerifier = std::move(f[1]), .redirectUri = std::move(f[2])};
}

Result<DisplayNameBody> ParseDisplayNameBody(std::string_view body) {
  auto fields = StringFields<1>(body, {"displayName"});
  if (!fields) return fields.error();
  return DisplayNameBody{.displayName = std::move(fields.value()[0])};
}

}  // namespace server
