#pragma once
// The identity checks the accounts server holds. Implementations are safe to call from
// several request threads at once; each call may block on the provider for up to its
// configured timeout.
#include <string_view>

#include "server/identity/identity_result.h"

namespace server::identity {

class IdentityProviders {
 public:
  virtual ~IdentityProviders() = default;
  // A Google ID token (compact JWS) as the client sent it.
  virtual IdentityResult VerifyGoogleIdToken(std::string_view idToken) = 0;
  // A Play Games server authorisation code, with the PKCE verifier and redirect URI of
  // the flow that produced it.
  virtual IdentityResult ExchangePlayGamesCode(std::string_view code, std::string_view codeVerifier,
                                               std::string_view redirectUri) = 0;
};

}  // namespace server::identity
