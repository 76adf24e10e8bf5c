#pragma once
// Verifies a Google ID token as Google documents it: compact JWS, alg exactly RS256, the
// signature against the provider's key with the token's kid, then iss, aud, exp and
// iat/nbf with a leeway. Safe to call from several threads.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "server/identity/http_fetcher.h"
#include "server/identity/key_set_cache.h"
#include "server/identity/wall_clock.h"
#include "server/identity_providers.h"

namespace server::identity {

struct GoogleIdTokenConfig {
  std::string jwksUrl = "https://www.googleapis.com/oauth2/v3/certs";
  std::vector<std::string> issuers = {"https://accounts.google.com", "accounts.google.com"};
  std::string audience;             // the web client id the tokens are issued for; required
  std::chrono::seconds leeway{60};  // allowed clock difference with the provider
  std::chrono::seconds minimumKeyRefetchInterval{30};
};

class GoogleIdTokenVerifier {
 public:
  // `fetcher` must outlive the verifier. `provider` names the identity it returns (the
  // Play Games exchange reuses the check for its id_token).
  GoogleIdTokenVerifier(GoogleIdTokenConfig config, HttpFetcher& fetcher,
                        WallClock clock = SystemWallClock());
  IdentityResult Verify(std::string_view idToken,
                        IdentityProvider provider = IdentityProvider::kGoogle);
  int keySetFetches() const { return keys_.fetches(); }

 private:
  GoogleIdTokenConfig config_;
  WallClock clock_;
  KeySetCache keys_;
};

}  // namespace server::identity
