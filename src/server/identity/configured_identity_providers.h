#pragma once
// The IdentityProviders the server runs with: the Google verifier and the Play Games
// exchanger built from configuration, sharing one fetcher.
#include <memory>
#include <string>
#include <vector>

#include "server/identity/endpoint_url.h"
#include "server/identity/google_id_token_verifier.h"
#include "server/identity/http_fetcher.h"
#include "server/identity/play_games_code_exchanger.h"
#include "server/identity_providers.h"

namespace server::identity {

struct IdentityProvidersConfig {
  GoogleIdTokenConfig google;
  PlayGamesConfig playGames;
  // Used for the id_token of a Play Games answer when identification is IdToken; its
  // audience defaults to the Play Games client id.
  GoogleIdTokenConfig playGamesIdToken;
};

// What keeps a configuration from working, one line each, for the server to report at
// start instead of failing each sign-in later: URLs the fetcher's policy refuses, a
// missing audience or client credentials. Empty when all is well. `playGamesEnabled`
// false skips the Play Games settings.
std::vector<std::string> ConfigurationProblems(const IdentityProvidersConfig& config,
                                               UrlPolicy urlPolicy, bool playGamesEnabled = true);

class ConfiguredIdentityProviders final : public IdentityProviders {
 public:
  ConfiguredIdentityProviders(IdentityProvidersConfig config, std::shared_ptr<HttpFetcher> fetcher,
                              WallClock clock = SystemWallClock());
  IdentityResult VerifyGoogleIdToken(std::string_view idToken) override;
  IdentityResult ExchangePlayGamesCode(std::string_view code, std::string_view codeVerifier,
                                       std::string_view redirectUri) override;

 private:
  std::shared_ptr<HttpFetcher> fetcher_;
  GoogleIdTokenVerifier google_;
  GoogleIdTokenVerifier playGamesIdToken_;
  PlayGamesCodeExchanger playGames_;
};

}  // namespace server::identity
