#include "server/identity/configured_identity_providers.h"

#include <gtest/gtest.h>

#include "server_identity/google_token_fixture.h"

namespace {

using namespace testsupport;
using server::identity::ConfiguredIdentityProviders;
using server::identity::HttplibFetcher;
using server::identity::IdentityProviders;

TEST_F(GoogleTokenFixture, TheServersProvidersAnswerBothSignInWays) {
  provider.ExpectClient("games-client", "games-secret");
  provider.AcceptCode({.code = "code-1",
                       .codeVerifier = "pkce",
                       .redirectUri = "https://gravelon.example/oauth",
                       .playerId = "g123",
                       .displayName = "Ridge"});
  std::unique_ptr<IdentityProviders> providers = std::make_unique<ConfiguredIdentityProviders>(
      server::identity::IdentityProvidersConfig{
          .google = {.jwksUrl = provider.JwksUrl(), .audience = kWebClientId},
          .playGames = {.tokenEndpoint = provider.TokenUrl(),
                        .clientId = "games-client",
                        .clientSecret = "games-secret",
                        .playerInfoUrl = provider.PlayerInfoUrl()},
          .playGamesIdToken = {.jwksUrl = provider.JwksUrl()}},
      std::make_shared<HttplibFetcher>(
          server::identity::HttplibFetcherConfig{.urlPolicy = {.allowLoopbackHttp = true}}),
      clock.Wall());

  const auto google =
      providers->VerifyGoogleIdToken(SignedBy(ProviderKey(), GoodHeader(), GoodClaims()));
  ASSERT_TRUE(google.ok()) << google.reason;
  EXPECT_EQ(google.identity.provider, "google");
  const auto games =
      providers->ExchangePlayGamesCode("code-1", "pkce", "https://gravelon.example/oauth");
  ASSERT_TRUE(games.ok()) << games.reason;
  EXPECT_EQ(games.identity.provider, "playgames");
  EXPECT_EQ(games.identity.subject, "g123");
}

}  // namespace
