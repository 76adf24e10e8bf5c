// gravelond's Google and Play Games sign-ins through the real identity checks
// (server/identity), against the fake Google on loopback: what each provider answer
// becomes on the wire and in storage.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>

#include "server/gravelond.h"
#include "server/identity/gravelond_identity.h"
#include "server_identity/google_token_fixture.h"

namespace {

using nlohmann::json;
using server::Gravelond;
using server::IdentitySettings;
using server::ServerConfig;
using server::identity::GravelondIdentityProviders;
using server::identity::SetupFromSettings;
using namespace testsupport;

// Starts a real Gravelond with the real identity providers, points them at a fake provider on
// loopback, and signs in over HTTP. A test first adjusts settings_, then calls StartServer, which
// reads them once to build the providers and the server; later changes to settings_ have no
// effect. The last two tests stop at SetupFromSettings and look at the setup or its list of
// problems. FreshFolder only picks a random path under the temporary directory; creating and
// removing the folder is left to others.
std::filesystem::path FreshFolder(const char* tag) {
  std::random_device random;
  return std::filesystem::temp_directory_path() /
         (std::string(tag) + std::to_string(random()) + std::to_string(random()));
}

class ProviderSignInTest : public ::testing::Test {
 protected:
  // Prepares working Google settings but starts nothing, so that a test can still change them.
  void SetUp() override {
    provider_.ServeKeys({ProviderKey().Jwk("key-1")});
    settings_.googleWebClientId = kWebClientId;
    settings_.googleJwksUrl = provider_.JwksUrl();
    // The fake provider is reached over plain http, which the setup reports as a problem without
    // this switch, even on loopback.
    settings_.allowLoopbackHttp = true;
  }
  // The order matters: the server was given a bare pointer to identity_, so it must be gone before
  // the providers are, and the data folder goes only when no server uses it.
  void TearDown() override {
    client_.reset();
    server_.reset();
    identity_.reset();
    std::filesystem::remove_all(dataDir_);
  }

  void StartServer() {
    const auto setup = SetupFromSettings(settings_);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    ASSERT_TRUE(setup.problems.empty()) << setup.problems.front();
    identity_ = std::make_unique<GravelondIdentityProviders>(setup, clock_.Wall());
    ServerConfig config;
    // Port 0 lets the system choose a free port; the client asks the server for the real one
    // below.
    config.port = 0;
    config.dataDir = dataDir_;
    // The tests send several requests in a row from one address, so rate limits are kept out of
    // the results.
    config.rateLimits = false;
    config.threads = 4;
    // The server's clock stands still at kTestNow, turned from seconds into milliseconds. The
    // identity checks read clock_ instead, so advancing that one moves key refetching without
    // moving the server's own time.
    auto started = Gravelond::Start(
        {.config = config, .identity = identity_.get(), .clock = [] { return kTestNow * 1000; }});
    ASSERT_TRUE(started) << started.error().message;
    server_ = std::move(started.value());
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
  }

  httplib::Result SignIn(const std::string& idToken) {
    // Each Google sign-in carries the same device credential, so only the token differs between
    // calls.
    const json body = {{"idToken", idToken}, {"deviceCredential", std::string(43, 'd')}};
    return client_->Post("/v1/sign-in/google", body.dump(), "application/json");
  }

  FakeIdentityProvider provider_;
  FakeWallClock clock_{kTestNow};
  IdentitySettings settings_;
  std::filesystem::path dataDir_ = FreshFolder("gravelond-provider-test-");
  // Must outlive server_, which holds only a pointer to it. Being declared earlier, it is also
  // destroyed later if TearDown has not reset it.
  std::unique_ptr<GravelondIdentityProviders> identity_;
  std::unique_ptr<Gravelond> server_;
  std::unique_ptr<httplib::Client> client_;
};

// An object without "error" or "code" gives an empty string, so the caller's comparison fails with
// a readable message. A body that is not JSON throws instead.
std::string ErrorCodeOf(const httplib::Result& result) {
  return json::parse(result->body).value("error", json::object()).value("code", "");
}

TEST_F(ProviderSignInTest, AGoogleTokenSignedByTheProviderSignsInWithItsName) {
  StartServer();
  auto answer = SignIn(SignedBy(ProviderKey(), GoodHeader(), GoodClaims()));
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->status, 200) << answer->body;
  const auto signedIn = json::parse(answer->body);
  auto me = client_->Get(
      "/v1/me", {{"Authorization", "Bearer " + signedIn["sessionToken"].get<std::string>()}});
  ASSERT_EQ(me->status, 200);
  EXPECT_EQ(json::parse(me->body)["displayName"], "Rider");
  EXPECT_EQ(json::parse(me->body)["linked"], json::array({"google"}));
  // The same Google account again is the same player.
  EXPECT_EQ(
      json::parse(SignIn(SignedBy(ProviderKey(), GoodHeader(), GoodClaims()))->body)["playerId"],
      signedIn["playerId"]);
}

TEST_F(ProviderSignInTest, APlayGamesCodeSignsInAndIsStoredUnderPlayGames) {
  const auto secretFolder = FreshFolder("gravelond-secret-");
  std::filesystem::create_directories(secretFolder);
  // The file ends in a newline, which must not become part of the secret; the setup test below
  // checks that it is dropped.
  std::ofstream(secretFolder / "secret") << kGamesClientSecret << "\n";
  settings_.playGamesClientId = kGamesClientId;
  settings_.playGamesClientSecretFile = secretFolder / "secret";
  settings_.playGamesTokenEndpoint = provider_.TokenUrl();
  settings_.playGamesPlayerInfoUrl = provider_.PlayerInfoUrl();
  AcceptOneGamesCode(provider_);
  StartServer();
  // The secret is read while the server is being set up. Removing the file before the sign-in
  // shows that it is not needed again.
  std::filesystem::remove_all(secretFolder);
  const json games = {{"code", "code-1"},
                      {"codeVerifier", "pkce"},
                      {"redirectUri", kGamesRedirectUri},
                      {"deviceCredential", std::string(43, 'd')}};
  auto answer = client_->Post("/v1/sign-in/play-games", games.dump(), "application/json");
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->status, 200) << answer->body;
  auto me = client_->Get(
      "/v1/me", {{"Authorization",
                  "Bearer " + json::parse(answer->body)["sessionToken"].get<std::string>()}});
  ASSERT_EQ(me->status, 200);
  EXPECT_EQ(json::parse(me->body)["displayName"], "Ridge");
  // "play_games" is the name storage keeps and clients read back.
  EXPECT_EQ(json::parse(me->body)["linked"], json::array({"play_games"}));
}

TEST_F(ProviderSignInTest, RefusedTokensAndAnUnreachableProviderKeepTheirWireCodes) {
  StartServer();
  // Starts from good claims and changes only the audience, so nothing else can cause the refusal.
  auto otherAudience = GoodClaims();
  otherAudience["aud"] = "someone-else.apps.googleusercontent.com";
  struct Case {
    const char* name;
    std::string token;
    int status;
    const char* code;
  };
  // Each of the first three tokens is good except in one respect: the signing key, the audience or
  // the time. The expired one has claims made for two hours (7200 s) before the test's clock. All
  // of the cases must give the same status and code, so the code does not tell a client which
  // check failed.
  const Case cases[] = {
      {"signed by another key", SignedBy(RotatedKey(), GoodHeader(), GoodClaims()), 401,
       "invalid_identity"},
      {"for another audience", SignedBy(ProviderKey(), GoodHeader(), otherAudience), 401,
       "invalid_identity"},
      {"expired", SignedBy(ProviderKey(), GoodHeader(), GoodClaims(kTestNow - 7200)), 401,
       "invalid_identity"},
      {"not a token", "garbage", 401, "invalid_identity"},
  };
  for (const auto& c : cases) {
    auto answer = SignIn(c.token);
    ASSERT_TRUE(answer) << c.name;
    EXPECT_EQ(answer->status, c.status) << c.name << ": " << answer->body;
    EXPECT_EQ(ErrorCodeOf(answer), c.code) << c.name;
  }
  // Comes after the loop because those cases need a working key set to get their 401.
  provider_.FailKeySet(500);
  // A key id not yet seen makes the server ask for the key set again, once the refetch
  // interval has passed.
  clock_.Advance(std::chrono::seconds(60));
  // The signature is good and only the key id is unknown. With the key set out of reach the server
  // cannot tell whether the token is valid, so it answers 503 and not the 401 of a refused token.
  auto down = SignIn(SignedBy(ProviderKey(), GoodHeader("key-new"), GoodClaims()));
  EXPECT_EQ(down->status, 503) << down->body;
  EXPECT_EQ(ErrorCodeOf(down), "provider_unavailable");
}

TEST_F(ProviderSignInTest, AProviderWithoutSettingsIsNotConfigured) {
  // Must happen before StartServer. The key set URL stays set, so the missing client id alone
  // turns Google off, and that is not a setup problem.
  settings_.googleWebClientId.clear();
  StartServer();
  auto google = SignIn(SignedBy(ProviderKey(), GoodHeader(), GoodClaims()));
  EXPECT_EQ(google->status, 501);
  EXPECT_EQ(ErrorCodeOf(google), "provider_not_configured");
  // All four fields are filled in, so the answer concerns the provider and not a malformed
  // request.
  const json games = {{"code", "c"},
                      {"codeVerifier", "v"},
                      {"redirectUri", "https://gravelon.example/oauth"},
                      {"deviceCredential", std::string(43, 'd')}};
  auto play = client_->Post("/v1/sign-in/play-games", games.dump(), "application/json");
  EXPECT_EQ(play->status, 501) << play->body;
  EXPECT_EQ(ErrorCodeOf(play), "provider_not_configured");
}

TEST(IdentitySettingsSetup, EverySettingReachesTheChecks) {
  const auto folder = FreshFolder("gravelond-secret-");
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "secret") << "games-secret\n";
  IdentitySettings settings;
  settings.googleWebClientId = "web-client";
  // Two spaces separate the issuers on purpose: the expected list has exactly two entries, with no
  // empty one between them.
  settings.googleIssuers = "https://a.example  b.example";
  settings.googleLeewaySeconds = 5;
  settings.googleKeyRefetchSeconds = 7;
  settings.playGamesClientId = "games-client";
  settings.playGamesClientSecretFile = folder / "secret";
  settings.playGamesIdentifyByIdToken = true;
  settings.playGamesIdTokenAudience = "games-audience";
  settings.connectTimeoutMs = 100;
  settings.readTimeoutMs = 200;
  const auto setup = SetupFromSettings(settings);
  // The secret is already copied into the setup, so the folder can go before the checks.
  std::filesystem::remove_all(folder);
  EXPECT_TRUE(setup.problems.empty()) << setup.problems.front();
  EXPECT_EQ(setup.providers.google.audience, "web-client");
  EXPECT_EQ(setup.providers.google.issuers,
            (std::vector<std::string>{"https://a.example", "b.example"}));
  EXPECT_EQ(setup.providers.google.leeway, std::chrono::seconds(5));
  EXPECT_EQ(setup.providers.google.minimumKeyRefetchInterval, std::chrono::seconds(7));
  EXPECT_EQ(setup.providers.playGames.clientSecret, "games-secret");
  EXPECT_EQ(setup.providers.playGames.identification,
            server::identity::PlayerIdentification::IdToken);
  EXPECT_EQ(setup.providers.playGamesIdToken.audience, "games-audience");
  // Play Games id tokens have an audience of their own but are checked against the same key set
  // URL as Google's.
  EXPECT_EQ(setup.providers.playGamesIdToken.jwksUrl, settings.googleJwksUrl);
  EXPECT_EQ(setup.fetcher.connectTimeout, std::chrono::milliseconds(100));
  EXPECT_EQ(setup.fetcher.readTimeout, std::chrono::milliseconds(200));
}

TEST(IdentitySettingsSetup, ProblemsAreNamedOnlyForConfiguredProviders) {
  struct Case {
    const char* name;
    IdentitySettings settings;
    // The expected beginning of each problem, in order; an empty list means that the settings are
    // accepted.
    std::vector<std::string> problemStarts;
  };
  IdentitySettings plainHttp;
  plainHttp.googleWebClientId = "web-client";
  // The address is loopback, but allowLoopbackHttp is left at its default, so plain http is still
  // refused.
  plainHttp.googleJwksUrl = "http://127.0.0.1:1/jwks";
  IdentitySettings unreadableSecret;
  // A client id is enough to count Play Games as configured, and from then on its secret is
  // required. Google has no client id here and must add no problem.
  unreadableSecret.playGamesClientId = "games-client";
  unreadableSecret.playGamesClientSecretFile = "/nonexistent/gravelond/secret";
  IdentitySettings noSecret;
  noSecret.playGamesClientId = "games-client";
  const Case cases[] = {
      {"nothing configured", IdentitySettings{}, {}},
      {"plain http without the loopback switch", plainHttp, {"google JWKS URL"}},
      {"unreadable secret file, google off",
       unreadableSecret,
       {"play games client secret file: cannot read"}},
      {"no secret file", noSecret, {"play games client secret file: not set"}},
  };
  for (const auto& c : cases) {
    const auto problems = SetupFromSettings(c.settings).problems;
    // Stops the test on a different count, which also keeps the index below within both lists.
    ASSERT_EQ(problems.size(), c.problemStarts.size()) << c.name;
    for (std::size_t i = 0; i < problems.size(); ++i) {
      // Only the beginning is compared, so the rest of a message may vary.
      EXPECT_TRUE(problems[i].starts_with(c.problemStarts[i])) << c.name << ": " << problems[i];
    }
  }
}

}  // namespace
