#pragma once
// The JSON bodies clients send, parsed and checked for shape (not for meaning) with no HTTP
// in it, so each can be fuzzed alone. Every field is a required string of bounded length;
// unknown fields are ignored so that newer clients still talk to this server.
#include <string>
#include <string_view>

#include "server/accounts/account_service.h"
#include "server/result.h"

namespace server {

// Bodies larger than this are refused before they are read.
inline constexpr std::size_t kJsonBodyMaxBytes = 16 * 1024;

struct AnonymousSignInBody {
  std::string deviceCredential;
};
struct GoogleSignInBody {
  std::string idToken;
  std::string deviceCredential;
};
struct PlayGamesSignInBody {
  PlayGamesCode code;
  std::string deviceCredential;
};
struct DisplayNameBody {
  std::string displayName;
};

Result<AnonymousSignInBody> ParseAnonymousSignInBody(std::string_view body);
Result<GoogleSignInBody> ParseGoogleSignInBody(std::string_view body);
Result<PlayGamesSignInBody> ParsePlayGamesSignInBody(std::string_view body);
// Linking carries the same as a sign-in, without the device credential.
Result<std::string> ParseGoogleLinkBody(std::string_view body);
Result<PlayGamesCode> ParsePlayGamesLinkBody(std::string_view body);
Result<DisplayNameBody> ParseDisplayNameBody(std::string_view body);

}  // namespace server
