/*
 * Runs PlayGamesCodeExchanger against a fake Google provider and checks the identity or failure
 * that comes out. A test registers a code with the provider, builds an exchanger through the
 * fixture, then calls Exchange with the code, its PKCE verifier and the redirect URI. The player
 * comes either from the player endpoint or from the ID token returned for the code, depending on
 * PlayerIdentification. Failures fall into two groups: kInvalid when the code or token is refused,
 * kUnreachable when the token endpoint or our own client secret is at fault.
 */
#include "server/identity/play_games_code_exchanger.h"

#include <gtest/gtest.h>

#include "server_identity/google_token_fixture.h"

namespace {

using server::IdentityFailure;
using server::IdentityProvider;
using server::identity::PlayerIdentification;
using server::identity::PlayGamesCodeExchanger;
using namespace testsupport;

constexpr const char* kGamesClientId = "5678-games.apps.googleusercontent.com";
constexpr const char* kClientSecret = "GOCSPX-never-in-a-log-line";
constexpr const char* kRedirectUri = "https://gravelon.example/oauth";

// The verifier is derived from the player ID, so tests can write it out by hand: player "p1" goes
// with "verifier-for-p1".
FakeAuthorisationCode Code(std::string code, std::string playerId) {
  // Braced initialisers are evaluated left to right, so codeVerifier reads playerId before the
  // later line moves it away.
  return {.code = std::move(code),
          .codeVerifier = "verifier-for-" + playerId,
          .redirectUri = kRedirectUri,
          .playerId = std::move(playerId),
          .displayName = "Ridge"};
}

class PlayGamesExchange : public GoogleTokenFixture {
 protected:
  void SetUp() override {
    // The base set-up runs first; the client is registered on the provider after it.
    GoogleTokenFixture::SetUp();
    provider.ExpectClient(kGamesClientId, kClientSecret);
  }
  // A test passes its own `secret` to differ from the one registered in SetUp; the other settings
  // stay correct, so the secret is the one mismatch.
  PlayGamesCodeExchanger Exchanger(PlayerIdentification identification,
                                   std::string secret = kClientSecret) {
    return PlayGamesCodeExchanger({.tokenEndpoint = provider.TokenUrl(),
                                   .clientId = kGamesClientId,
                                   .clientSecret = std::move(secret),
                                   .identification = identification,
                                   .playerInfoUrl = provider.PlayerInfoUrl()},
                                  fetcher, &gamesIdTokens);
  }
  // Built with the fixture, before SetUp runs, and it outlives the exchangers that test bodies
  // create, which are given its address. Its audience is the games client, so a token issued to
  // the web client fails here even with a good signature.
  server::identity::GoogleIdTokenVerifier gamesIdTokens{
      {.jwksUrl = provider.JwksUrl(), .audience = kGamesClientId}, fetcher, clock.Wall()};
};

TEST_F(PlayGamesExchange, AGoodCodeIdentifiesThePlayerThroughThePlayerEndpoint) {
  provider.AcceptCode(Code("4/0Adeu5BW-good", "g07139481532401924242"));
  auto exchanger = Exchanger(PlayerIdentification::PlayerInfoEndpoint);
  const auto result =
      exchanger.Exchange("4/0Adeu5BW-good", "verifier-for-g07139481532401924242", kRedirectUri);
  ASSERT_TRUE(result.ok()) << ReasonOf(result);
  EXPECT_EQ(result->provider, IdentityProvider::kPlayGames);
  EXPECT_EQ(result->subject, "g07139481532401924242");
  EXPECT_EQ(result->displayName, "Ridge");
}

TEST_F(PlayGamesExchange, AGoodCodeIdentifiesThePlayerByItsVerifiedIdToken) {
  nlohmann::json claims = GoodClaims();
  claims["aud"] = kGamesClientId;
  claims["sub"] = "104650823749826";
  // The player ID "unused" differs from the token's `sub`, so the subject expected below can have
  // come from the ID token alone.
  FakeAuthorisationCode code = Code("code-with-id-token", "unused");
  code.idToken = SignedBy(ProviderKey(), GoodHeader(), claims);
  provider.AcceptCode(code);
  auto exchanger = Exchanger(PlayerIdentification::IdToken);
  const auto result = exchanger.Exchange(code.code, code.codeVerifier, kRedirectUri);
  ASSERT_TRUE(result.ok()) << ReasonOf(result);
  EXPECT_EQ(result->provider, IdentityProvider::kPlayGames);
  EXPECT_EQ(result->subject, "104650823749826");
}

TEST_F(PlayGamesExchange, AnIdTokenForAnotherClientIsRefused) {
  FakeAuthorisationCode code = Code("code-for-the-web-client", "unused");
  // Signature and header are as good as in the passing test; leaving `aud` unchanged is what makes
  // the token fail.
  code.idToken = SignedBy(ProviderKey(), GoodHeader(), GoodClaims());  // aud: the web client
  provider.AcceptCode(code);
  const auto result =
      Exchanger(PlayerIdentification::IdToken).Exchange(code.code, code.codeVerifier, kRedirectUri);
  EXPECT_EQ(FailureOf(result), IdentityFailure::kInvalid);
  EXPECT_EQ(ReasonOf(result), "wrong audience");
}

TEST_F(PlayGamesExchange, RefusedCodesAreInvalid) {
  provider.AcceptCode(Code("used-once", "p1"));
  // Stays unredeemed while the table tries it with one wrong value at a time, so that the last
  // line can show that a failed attempt does not use a code up.
  provider.AcceptCode(Code("exact-match", "p2"));
  auto exchanger = Exchanger(PlayerIdentification::PlayerInfoEndpoint);
  // Redeems the code once, which makes the first row of the table its second use.
  ASSERT_TRUE(exchanger.Exchange("used-once", "verifier-for-p1", kRedirectUri).ok());
  struct Case {
    const char* name;
    const char* code;
    const char* verifier;
    const char* redirect;
  };
  const Case cases[] = {
      {"a code used twice", "used-once", "verifier-for-p1", kRedirectUri},
      {"a code never issued", "made-up", "verifier-for-p2", kRedirectUri},
      {"the wrong PKCE verifier", "exact-match", "verifier-for-p1", kRedirectUri},
      {"the wrong redirect URI", "exact-match", "verifier-for-p2", "https://evil.example/cb"},
  };
  for (const Case& c : cases) {
    const auto result = exchanger.Exchange(c.code, c.verifier, c.redirect);
    EXPECT_EQ(FailureOf(result), IdentityFailure::kInvalid) << c.name;
    // The reason is the same for all four rows, so a caller can't tell from it which value was
    // wrong.
    EXPECT_EQ(ReasonOf(result), "code refused") << c.name;
  }
  // An empty code has a reason of its own, distinct from the "code refused" of the table.
  EXPECT_EQ(ReasonOf(exchanger.Exchange("", "verifier-for-p2", kRedirectUri)), "no code");
  // The untouched code still works after all those refusals.
  EXPECT_TRUE(exchanger.Exchange("exact-match", "verifier-for-p2", kRedirectUri).ok());
}

// Code, verifier and redirect URI all match here. A player can do nothing about a bad server
// secret, so the result must be kUnreachable and not kInvalid.
TEST_F(PlayGamesExchange, OurOwnWrongSecretIsAnOutageNotTheClientsFault) {
  provider.AcceptCode(Code("good", "p1"));
  const auto result = Exchanger(PlayerIdentification::PlayerInfoEndpoint, "stale-secret")
                          .Exchange("good", "verifier-for-p1", kRedirectUri);
  EXPECT_EQ(FailureOf(result), IdentityFailure::kUnreachable);
}

TEST_F(PlayGamesExchange, AnEndpointThatIsDownIsUnavailable) {
  provider.Stop();
  const auto result = Exchanger(PlayerIdentification::PlayerInfoEndpoint)
                          .Exchange("good", "verifier-for-p1", kRedirectUri);
  EXPECT_EQ(FailureOf(result), IdentityFailure::kUnreachable);
  EXPECT_EQ(ReasonOf(result), "token endpoint unreachable");
}

TEST_F(PlayGamesExchange, AFailingEndpointIsUnavailable) {
  // The code is valid, so the 503 is the sole cause of the failure, and the status must show up in
  // the reason.
  provider.AcceptCode(Code("good", "p1"));
  provider.FailTokenEndpoint(503);
  const auto result = Exchanger(PlayerIdentification::PlayerInfoEndpoint)
                          .Exchange("good", "verifier-for-p1", kRedirectUri);
  EXPECT_EQ(FailureOf(result), IdentityFailure::kUnreachable);
  EXPECT_EQ(ReasonOf(result), "token endpoint answered 503");
}

TEST_F(PlayGamesExchange, PostsTheCodeAsAFormAndOmitsAnAbsentVerifier) {
  auto exchanger = Exchanger(PlayerIdentification::PlayerInfoEndpoint);
  // No code was registered, and the results are ignored: the test looks just at the form fields
  // the provider recorded. The comparison depends on order, and both expected lists are
  // alphabetical.
  exchanger.Exchange("some-code", "pkce-verifier", kRedirectUri);
  EXPECT_EQ(provider.lastTokenRequestFields(),
            (std::vector<std::string>{"client_id", "client_secret", "code", "code_verifier",
                                      "grant_type", "redirect_uri"}));
  // An empty verifier must drop the code_verifier field altogether, not send it with an empty
  // value.
  exchanger.Exchange("some-code", "", kRedirectUri);
  EXPECT_EQ(provider.lastTokenRequestFields(),
            (std::vector<std::string>{"client_id", "client_secret", "code", "grant_type",
                                      "redirect_uri"}));
}

TEST_F(PlayGamesExchange, NeverLogsTheSecretTheCodeOrTheTokens) {
  // The capture has to exist before the first exchange, or that exchange's lines would be missed.
  SpdlogCapture log;
  provider.AcceptCode(Code("secret-code-accepted", "p1"));
  auto exchanger = Exchanger(PlayerIdentification::PlayerInfoEndpoint);
  ASSERT_TRUE(exchanger.Exchange("secret-code-accepted", "verifier-for-p1", kRedirectUri).ok());
  exchanger.Exchange("secret-code-refused", "verifier-for-p1", kRedirectUri);
  Exchanger(PlayerIdentification::PlayerInfoEndpoint, "wrong-secret-value")
      .Exchange("secret-code-other", "verifier-for-p1", kRedirectUri);
  // Stopping the provider last lets the same exchanger go through success, refusal and outage
  // under one capture.
  provider.Stop();
  exchanger.Exchange("secret-code-down", "verifier-for-p1", kRedirectUri);

  const std::string text = log.Text();
  // These two matches show that the capture really holds the failure lines; with an empty log the
  // absence checks below would pass without proving anything.
  EXPECT_NE(text.find("refused a code"), std::string::npos) << text;
  EXPECT_NE(text.find("could not be reached"), std::string::npos) << text;
  // Shared prefixes cover several values at once: "secret-code" matches the accepted, refused,
  // other and down codes.
  for (const char* secret :
       {kClientSecret, "wrong-secret-value", "secret-code", "verifier-for", "access-"}) {
    EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in:\n" << text;
  }
}

}  // namespace
