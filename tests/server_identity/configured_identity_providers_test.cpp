/*
 * Exercises the server's identity providers as one configured object, then the check that inspects
 * such a configuration before use. The first test sends a Google ID token and a Play Games code
 * through the common interface to a fake provider on loopback. The second starts from a complete
 * configuration, breaks one setting at a time and expects one matching problem.
 */
#include "server/identity/configured_identity_providers.h"

#include <gtest/gtest.h>

#include <functional>

#include "server_identity/google_token_fixture.h"

namespace {

using namespace testsupport;
using server::IdentityProvider;
using server::IdentityProviders;
using server::identity::ConfiguredIdentityProviders;
using server::identity::HttplibFetcher;

TEST_F(GoogleTokenFixture, TheServersProvidersAnswerBothSignInWays) {
  // The client and code must be registered before the exchange below, or the fake token endpoint
  // answers with an error.
  AcceptOneGamesCode(provider);
  std::unique_ptr<IdentityProviders> providers = std::make_unique<ConfiguredIdentityProviders>(
      server::identity::IdentityProvidersConfig{
          .google = {.jwksUrl = provider.JwksUrl(), .audience = kWebClientId},
          .playGames = {.tokenEndpoint = provider.TokenUrl(),
                        .clientId = kGamesClientId,
                        .clientSecret = kGamesClientSecret,
                        .playerInfoUrl = provider.PlayerInfoUrl()},
          .playGamesIdToken = {.jwksUrl = provider.JwksUrl()}},
      std::make_shared<HttplibFetcher>(
          server::identity::HttplibFetcherConfig{.urlPolicy = {.allowLoopbackHttp = true}}),
      clock.Wall());

  // The claims are dated around kTestNow, so the providers were given the fixture's clock; by the
  // real time the token could be out of date.
  const auto google =
      providers->VerifyGoogleIdToken(SignedBy(ProviderKey(), GoodHeader(), GoodClaims()));
  ASSERT_TRUE(google.ok()) << ReasonOf(google);
  EXPECT_EQ(google->provider, IdentityProvider::kGoogle);
  const auto games = providers->ExchangePlayGamesCode("code-1", "pkce", kGamesRedirectUri);
  ASSERT_TRUE(games.ok()) << ReasonOf(games);
  EXPECT_EQ(games->provider, IdentityProvider::kPlayGames);
  EXPECT_EQ(games->subject, "g123");
}

TEST(IdentityProvidersConfiguration, NamesWhatWouldFailEverySignIn) {
  using server::identity::ConfigurationProblems;
  using server::identity::IdentityProvidersConfig;
  // Sets just the values without a usable default; the endpoint URLs keep their defaults, which
  // the first case expects to pass.
  const auto complete = [] {
    IdentityProvidersConfig config;
    config.google.audience = kWebClientId;
    config.playGames.clientId = "games-client";
    config.playGames.clientSecret = "games-secret";
    return config;
  };
  using Edit = std::function<void(IdentityProvidersConfig&)>;
  struct Case {
    const char* name;
    Edit edit;
    const char* problem;  // the start of the one problem reported, nullptr for none
  };
  const Case cases[] = {
      {"Google's production endpoints", [](auto&) {}, nullptr},
      {"no audience", [](auto& c) { c.google.audience.clear(); }, "google audience"},
      {"a JWKS URL over plain http",
       [](auto& c) { c.google.jwksUrl = "http://www.googleapis.com/oauth2/v3/certs"; },
       "google JWKS URL: plain http is not allowed"},
      {"no client secret", [](auto& c) { c.playGames.clientSecret.clear(); },
       "play games client secret"},
      {"a token endpoint that is not a URL",
       [](auto& c) { c.playGames.tokenEndpoint = "oauth2.googleapis.com/token"; },
       "play games token endpoint"},
      {"a player URL with credentials in it",
       [](auto& c) { c.playGames.playerInfoUrl = "https://user:pw@games.example/me"; },
       "play games player URL"},
  };
  for (const Case& c : cases) {
    IdentityProvidersConfig config = complete();
    c.edit(config);
    // The empty braces give the default URL policy, under which the plain http case has to be
    // reported.
    const auto problems = ConfigurationProblems(config, {});
    if (c.problem == nullptr) {
      // The message is evaluated only when the expectation fails, and then problems holds at least
      // one entry for front() to return.
      EXPECT_TRUE(problems.empty()) << c.name << ": " << problems.front();
    } else {
      // A fatal check, because front() on an empty vector below would be undefined behaviour.
      ASSERT_EQ(problems.size(), 1u) << c.name;
      EXPECT_TRUE(problems.front().starts_with(c.problem)) << c.name << ": " << problems.front();
    }
  }
  // The same missing secret that is a problem in the table above is accepted once Play Games is
  // switched off.
  IdentityProvidersConfig noPlayGames = complete();
  noPlayGames.playGames.clientSecret.clear();
  EXPECT_TRUE(ConfigurationProblems(noPlayGames, {}, /*playGamesEnabled=*/false).empty());
}

}  // namespace
