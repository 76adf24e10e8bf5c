#include "server/identity/configured_identity_providers.h"

namespace server::identity {
namespace {

GoogleIdTokenConfig PlayGamesIdTokenConfig(const IdentityProvidersConfig& config) {
  GoogleIdTokenConfig idToken = config.playGamesIdToken;
  if (idToken.audience.empty()) idToken.audience = config.playGames.clientId;
  return idToken;
}

}  // namespace

ConfiguredIdentityProviders::ConfiguredIdentityProviders(IdentityProvidersConfig config,
                                                         std::shared_ptr<HttpFetcher> fetcher,
                                                         WallClock clock)
    : fetcher_(std::move(fetcher)),
      google_(config.google, *fetcher_, clock),
      playGamesIdToken_(PlayGamesIdTokenConfig(config), *fetcher_, clock),
      playGames_(config.playGames, *fetcher_, &playGamesIdToken_) {}

IdentityResult ConfiguredIdentityProviders::VerifyGoogleIdToken(std::string_view idToken) {
  return google_.Verify(idToken);
}

IdentityResult ConfiguredIdentityProviders::ExchangePlayGamesCode(std::string_view code,
                                                                  std::string_view codeVerifier,
                                                                  std::string_view redirectUri) {
  return playGames_.Exchange(code, codeVerifier, redirectUri);
}

}  // namespace server::identity
