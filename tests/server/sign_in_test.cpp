// Each sign-in way, device binding, linking and "already linked".
#include <gtest/gtest.h>
#include <unistd.h>

#include "server/test_server.h"

namespace server::testing {
namespace {

using Json = nlohmann::json;

class SignInTest : public ServerFixture {};

TEST_F(SignInTest, TheSameDeviceCredentialAlwaysReturnsTheSamePlayer) {
  const Session first = SignInAnonymously("phone");
  const Session again = SignInAnonymously("phone");
  const Session other = SignInAnonymously("tablet");
  EXPECT_FALSE(first.playerId.empty());
  EXPECT_EQ(first.playerId, again.playerId);
  // Each sign-in opens a new session, so the token differs although the player is the same.
  EXPECT_NE(first.token, again.token);
  EXPECT_NE(first.playerId, other.playerId);
}

TEST_F(SignInTest, AFirstSignInSaysItMadeThePlayer) {
  const auto first = JsonOf(Post("/v1/sign-in/anonymous", {{"deviceCredential", Credential("a")}}));
  const auto again = JsonOf(Post("/v1/sign-in/anonymous", {{"deviceCredential", Credential("a")}}));
  EXPECT_TRUE(first["created"].get<bool>());
  EXPECT_FALSE(again["created"].get<bool>());
}

TEST_F(SignInTest, MalformedAnonymousSignInsAreRefused) {
  // The last case has 40 spaces, about the length of accepted credentials such as Credential("a")
  // with 41 characters, so it is the characters and not the length that must be refused.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"not json", "{"},
      {"not an object", "[]"},
      {"missing credential", "{}"},
      {"credential not a string", R"({"deviceCredential": 12})"},
      {"credential too short", R"({"deviceCredential": "short"})"},
      {"credential with spaces", R"({"deviceCredential": ")" + std::string(40, ' ') + "\"}"},
  };
  for (const auto& [name, body] : cases) {
    // The raw client is used because the fixture's Post serialises a JSON value and so could not
    // send a broken body such as "{".
    const auto reply = client_->Post("/v1/sign-in/anonymous", body, "application/json");
    ASSERT_TRUE(reply) << name;
    EXPECT_EQ(reply->status, 400) << name;
    EXPECT_EQ(ErrorCodeOf(reply), "invalid_request") << name;
  }
}

TEST_F(SignInTest, GoogleSignInBindsTheDeviceSoTheNextAnonymousSignInFindsThatPlayer) {
  const Session anonymous = SignInAnonymously("phone");
  identity_.AcceptGoogle("google-token", "google-subject-1");
  const auto google =
      JsonOf(Post("/v1/sign-in/google",
                  {{"idToken", "google-token"}, {"deviceCredential", Credential("phone")}}));
  ASSERT_TRUE(google.contains("playerId")) << google.dump();
  // The device already belonged to an anonymous player, yet the Google sign-in does not attach
  // itself to that player. It yields another one and moves the device over, as the next check
  // shows.
  EXPECT_NE(google["playerId"], anonymous.playerId);
  EXPECT_EQ(SignInAnonymously("phone").playerId, google["playerId"]);
  // The same Google account on another device is the same player.
  const auto elsewhere = JsonOf(Post(
      "/v1/sign-in/google", {{"idToken", "google-token"}, {"deviceCredential", Credential("pc")}}));
  EXPECT_EQ(elsewhere["playerId"], google["playerId"]);
}

TEST_F(SignInTest, PlayGamesSignInExchangesTheCodeAndBindsTheDevice) {
  identity_.AcceptPlayGames("auth-code", "gpg-7");
  // No redeemer is installed here, so the fake needs only a known code and a verifier and redirect
  // URI that are not empty.
  const Json body = {{"code", "auth-code"},
                     {"codeVerifier", "verifier"},
                     {"redirectUri", "http://127.0.0.1/cb"},
                     {"deviceCredential", Credential("phone")}};
  const auto signedIn = JsonOf(Post("/v1/sign-in/play-games", body));
  ASSERT_TRUE(signedIn.contains("playerId")) << signedIn.dump();
  EXPECT_TRUE(signedIn["created"].get<bool>());
  EXPECT_EQ(SignInAnonymously("phone").playerId, signedIn["playerId"]);
  const auto me = JsonOf(Get("/v1/me", signedIn["sessionToken"]));
  // The API spells the provider with an underscore in this list but with a hyphen in its paths.
  EXPECT_EQ(me["linked"], Json::array({"play_games"}));
}

TEST_F(SignInTest, ProviderAnswersMapToDistinctCodes) {
  // This token was never registered with the fake, which therefore reports it as invalid.
  const Json google = {{"idToken", "unknown"}, {"deviceCredential", Credential("phone")}};
  auto refused = Post("/v1/sign-in/google", google);
  EXPECT_EQ(refused->status, 401);
  EXPECT_EQ(ErrorCodeOf(refused), "invalid_identity");

  // The identical request is sent again. The fake tests for being unreachable before it looks
  // anything up, so the unknown token no longer decides the answer: a client can tell a bad token
  // (401) from an outage (503).
  identity_.SetUnreachable(true);
  auto unreachable = Post("/v1/sign-in/google", google);
  EXPECT_EQ(unreachable->status, 503);
  EXPECT_EQ(ErrorCodeOf(unreachable), "provider_unavailable");
}

TEST_F(SignInTest, AProviderNameThatFollowsTheRuleBecomesTheFirstDisplayName) {
  identity_.AcceptGoogle("named", "s1", "Rider");
  // This name has 32 characters and breaks the display name rule. The sign-in must still succeed,
  // with the name left empty and not shortened.
  identity_.AcceptGoogle("long", "s2", "A name far too long for the game");
  const auto named = JsonOf(
      Post("/v1/sign-in/google", {{"idToken", "named"}, {"deviceCredential", Credential("a")}}));
  const auto unnamed = JsonOf(
      Post("/v1/sign-in/google", {{"idToken", "long"}, {"deviceCredential", Credential("b")}}));
  EXPECT_EQ(JsonOf(Get("/v1/me", named["sessionToken"]))["displayName"], "Rider");
  EXPECT_EQ(JsonOf(Get("/v1/me", unnamed["sessionToken"]))["displayName"], "");
}

TEST_F(SignInTest, LinkingAddsTheIdentityAndAnotherPlayerGetsAlreadyLinked) {
  const Session mine = SignInAnonymously("phone");
  const Session theirs = SignInAnonymously("tablet");
  identity_.AcceptGoogle("google-token", "google-subject-1");
  identity_.AcceptPlayGames("gpg-code", "gpg-1");

  auto linked = Post("/v1/me/identities/google", {{"idToken", "google-token"}}, mine.token);
  ASSERT_EQ(linked->status, 200) << linked->body;
  // The same code serves both players below. That works because the fake does not consume a code
  // when it is exchanged, so the second refusal is really about the link.
  const Json gpgCode = {{"code", "gpg-code"}, {"codeVerifier", "v"}, {"redirectUri", "r"}};
  ASSERT_EQ(Post("/v1/me/identities/play-games", gpgCode, mine.token)->status, 200);
  EXPECT_EQ(JsonOf(Get("/v1/me", mine.token))["linked"], Json::array({"google", "play_games"}));
  // Linking again what is already mine changes nothing.
  EXPECT_EQ(Post("/v1/me/identities/google", {{"idToken", "google-token"}}, mine.token)->status,
            200);

  // The identity belongs to the first player by now, so the second is refused and the link stays
  // where it was, as the last check of the test confirms.
  auto taken = Post("/v1/me/identities/google", {{"idToken", "google-token"}}, theirs.token);
  EXPECT_EQ(taken->status, 409);
  EXPECT_EQ(ErrorCodeOf(taken), "already_linked");
  auto takenGpg = Post("/v1/me/identities/play-games", gpgCode, theirs.token);
  EXPECT_EQ(ErrorCodeOf(takenGpg), "already_linked");

  // A Google sign-in now reaches the player it was linked to.
  const auto google = JsonOf(Post(
      "/v1/sign-in/google", {{"idToken", "google-token"}, {"deviceCredential", Credential("pc")}}));
  // The device tag "pc" is new in this test, so the player can only have been found through the
  // linked Google identity.
  EXPECT_EQ(google["playerId"], mine.playerId);
}

TEST_F(SignInTest, APlayerKeepsOneAccountPerProvider) {
  const Session mine = SignInAnonymously("phone");
  identity_.AcceptGoogle("first", "g-1");
  // The two tokens carry different subjects, so the second is a different Google account and not a
  // repeat of the first link.
  identity_.AcceptGoogle("second", "g-2");
  ASSERT_EQ(Post("/v1/me/identities/google", {{"idToken", "first"}}, mine.token)->status, 200);
  auto second = Post("/v1/me/identities/google", {{"idToken", "second"}}, mine.token);
  EXPECT_EQ(second->status, 409);
  // This code is distinct from "already_linked": nobody else owns the second account, but this
  // player's place for Google is taken.
  EXPECT_EQ(ErrorCodeOf(second), "provider_already_linked");
}

TEST_F(SignInTest, LinkingNeedsASignedInPlayer) {
  // The token is made acceptable on purpose, which leaves the missing session as the reason for
  // the 401.
  identity_.AcceptGoogle("google-token", "g");
  auto reply = Post("/v1/me/identities/google", {{"idToken", "google-token"}});
  EXPECT_EQ(reply->status, 401);
}

// Without identity providers the server still serves anonymous players.
class WithoutProvidersTest : public ::testing::Test {};

TEST_F(WithoutProvidersTest, GoogleAnswersNotConfigured) {
  ServerConfig config;
  config.port = 0;
  // The process id keeps test programs running at the same time apart. Ids are reused, so a folder
  // left by an earlier run is removed before the start.
  config.dataDir = std::filesystem::temp_directory_path() /
                   ("gravelond-test-no-providers-" + std::to_string(getpid()));
  std::filesystem::remove_all(config.dataDir);
  // Leaving .identity out of the options is what makes this server one without providers.
  auto server = Gravelond::Start({.config = config});
  ASSERT_TRUE(server) << server.error().message;
  httplib::Client client("127.0.0.1", server.value()->port());
  // The body has both fields a Google sign-in takes, so the answer is about configuration and not
  // a malformed request.
  const Json body = {{"idToken", "t"}, {"deviceCredential", std::string(40, 'd')}};
  auto reply = client.Post("/v1/sign-in/google", body.dump(), "application/json");
  EXPECT_EQ(reply->status, 501);
  EXPECT_EQ(ErrorCodeOf(reply), "provider_not_configured");
  // The server has to be destroyed before its data folder is deleted.
  server.value().reset();
  std::filesystem::remove_all(config.dataDir);
}

}  // namespace
}  // namespace server::testing
