#pragma once
// The seam to the identity providers: verifies what a client brings from Google or Google
// Play Games and says which account of the provider it stands for. The accounts service
// calls it; gravelond's identity checks (server/identity/) implement it; tests give it a
// fake.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "server/result.h"

namespace server {

enum class IdentityProvider { kGoogle, kPlayGames };

// The stored name of a provider ("google", "play_games"); never changes.
const char* IdentityProviderName(IdentityProvider provider);

struct VerifiedIdentity {
  IdentityProvider provider = IdentityProvider::kGoogle;
  std::string subject;                     // the provider's stable account id ("sub")
  std::optional<std::string> displayName;  // as the provider knows the player, if given
  std::optional<std::string> email;        // only an address the provider says it verified
};

enum class IdentityFailure {
  kInvalid,        // forged, expired, for another audience, malformed: refused
  kUnreachable,    // the provider could not be asked, or refused our credentials: retry later
  kNotConfigured,  // this server has no settings for the provider
};

struct IdentityError {
  IdentityFailure failure = IdentityFailure::kInvalid;
  std::string message;  // a short fixed phrase for the log; never the token or a secret
};

using IdentityResult = Result<VerifiedIdentity, IdentityError>;

inline IdentityError InvalidIdentity(std::string message) {
  return {IdentityFailure::kInvalid, std::move(message)};
}
inline IdentityError ProviderUnreachable(std::string message) {
  return {IdentityFailure::kUnreachable, std::move(message)};
}

// Implementations are called from several request threads at once; each call may block on
// the provider for up to its configured timeout.
class IdentityProviders {
 public:
  virtual ~IdentityProviders() = default;
  // A Google ID token (a JWS in compact form) from the client's Google sign-in.
  virtual IdentityResult VerifyGoogleIdToken(std::string_view idToken) = 0;
  // A Play Games server authorisation code, with the PKCE verifier and redirect URI of the
  // flow that produced it, exchanged at the provider's token endpoint.
  virtual IdentityResult ExchangePlayGamesCode(std::string_view code, std::string_view codeVerifier,
                                               std::string_view redirectUri) = 0;
};

}  // namespace server
