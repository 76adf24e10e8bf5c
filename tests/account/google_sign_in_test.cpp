// Google and Google Play Games sign-in through the browser, as the headless game runs it:
// the stand-in browser follows the fake authorisation server's redirect to the game's
// loopback listener, and the accounts server (fake identity providers) takes the result.
#include "account/account_test_support.h"
#include "account/fake_oauth_provider.h"
#include "core/device_store.h"
#include "core/profile_store.h"
#include "engine/app.h"
#include "garage/main_menu.h"
#include "platform/http/stand_in_browser.h"
#include "vehicles/vehicle_list.h"

namespace gravelon::account_test {
namespace {

// A panel that does not exist counts as not shown, so a wait can poll it before it is there.
bool Shown(engine::Entity* panel) { return panel && panel->active(); }

// Runs the game against two separate providers, one for Google and one for Play Games, so each
// test can tell from the counters and the last request which of the two sign-ins reached its
// provider.
class GoogleSignInTest : public AccountGameTest {
 protected:
  // A new run of device `name` whose installation has both sign-in clients configured.
  void StartConfiguredDevice(const std::string& name, float browserSeconds = 10) {
    StartDevice(name);
    AccountServerSettings settings{.server = ServerUrl()};
    // No scopes are given here, unlike for Play Games, so the first test sees the default, openid
    // email, in the request.
    settings.google = {.clientId = "google-client",
                       .clientSecret = "installed-app-secret",
                       .authorizationEndpoint = google_.AuthorizationUrl(),
                       .tokenEndpoint = google_.TokenUrl(),
                       .browserTimeoutSeconds = browserSeconds};
    settings.playGames = {.clientId = "games-client",
                          .scopes = "openid games",
                          .authorizationEndpoint = games_.AuthorizationUrl(),
                          .tokenEndpoint = games_.TokenUrl(),
                          .browserTimeoutSeconds = browserSeconds};
    settings.signInBrowser = platform::http::OpenInStandInBrowser;
    AccountServer::Configure(std::move(settings));
  }

  UserService& AtSignInPanel() {
    auto& service = AddUserService();
    EXPECT_TRUE(RunUntil([&] { return Shown(service.panels.signin.panel); }));
    return service;
  }

  // The client IDs must equal those in the settings above, or the authorisation route answers 400.
  // Both servers are up before a test body runs, so their URLs are known when a device is
  // configured.
  FakeOAuthProvider google_{"google-client"};
  FakeOAuthProvider games_{"games-client"};
};

// Follows one player across two devices: an anonymous account is saved to the cloud and linked to
// Google on A, then found again on B through the same Google subject. It needs the upload to end
// before B signs in, since B's garage is filled from that copy.
TEST_F(GoogleSignInTest, TheGoogleIdentityLinkedOnOneDeviceBringsItsGarageToAnother) {
  identity_.AcceptGoogle(FakeOAuthProvider::IdTokenFor("ana"), "google-subject-ana");
  google_.SetUser(FakeOAuthProvider::User::SignsIn, "ana");

  // Device A: progress, then an anonymous sign-in switches it to the cloud profile.
  StartConfiguredDevice("a");
  auto& first = AtSignInPanel();
  auto& a = SignInAndLoad(first);
  ASSERT_TRUE(RunUntil([&] { return Shown(a.panels.profile.panel); }));
  VehicleProperties* bought = VehicleList::manage->AllVehicles.back();
  ProfileStore::WriteInt("PlayerCoins", 4200);
  ProfileStore::WriteBool("bought_" + bought->ID, true);
  a.SaveGameData();
  // The condition is never true, so this simply runs frames for 0.6 seconds, time for the save
  // point's upload to end.
  RunUntil([] { return false; }, 0.6f);
  // Taken while A is still the running device; after the switch, Secrets is used to read B's
  // player for the comparison.
  const std::string playerA = Secrets().playerId;

  a.UserLinkWithGoogle();
  ASSERT_TRUE(RunUntil([&] { return a.UserLinkedGoogle; }));
  EXPECT_FALSE(a.panels.profile.linkGoogle->interactable);
  const auto asked = google_.lastAuthorization();
  EXPECT_EQ(asked.at("scope"), "openid email");
  // The port is picked at run time, so only the address before it is compared.
  EXPECT_EQ(asked.at("redirect_uri").rfind("http://127.0.0.1:", 0), 0u);

  // Device B: Google sign-in from the sign-in panel finds A's player and its profile.
  StartConfiguredDevice("b");
  auto& b = AtSignInPanel();
  b.UserAuthenticationWithGoogle();
  AfterRestart();
  EXPECT_EQ(Secrets().playerId, playerA);
  // The link was made on A; on B the flag follows from signing in with the linked identity.
  EXPECT_TRUE(DeviceStore::ReadBool("UserLinkedGoogle"));
  ASSERT_NE(MainMenu::manage, nullptr);
  RunUntil([] { return false; }, 0.1f);
  EXPECT_EQ(MainMenu::manage->playerCoins, 4200);
  const auto& owned = VehicleList::manage->myVehicles;
  EXPECT_TRUE(std::any_of(owned.begin(), owned.end(),
                          [&](const VehicleProperties* v) { return v->ID == bought->ID; }));
  // One code exchange for A's link and one for B's sign-in.
  EXPECT_EQ(google_.tokenRequests(), 2);
}

TEST_F(GoogleSignInTest, PlayGamesSendsTheServerItsCodeWithTheVerifierAndRedirect) {
  // The server's exchange succeeds only for the code's own verifier and redirect URI.
  identity_.RedeemPlayGamesCodesWith(
      [this](const std::string& code, const std::string& verifier, const std::string& redirect) {
        // Redeem is called directly, not through the token route, so the server's exchange leaves
        // tokenRequests at 0. The count checked below would therefore rise only if something
        // posted to the token endpoint.
        return games_.Redeem(code, verifier, redirect);
      });
  // The accepted code is predicted, not observed: it is the one for ben's first sign-in at this
  // provider, so an earlier sign-in as ben in this test would make the number wrong.
  identity_.AcceptPlayGames(FakeOAuthProvider::CodeFor("ben", 1), "games-subject-ben");
  games_.SetUser(FakeOAuthProvider::User::SignsIn, "ben");
  StartConfiguredDevice("a");
  auto& service = AtSignInPanel();
  service.UserAuthenticateWithGooglePlay();
  auto& after = AfterRestart();
  EXPECT_TRUE(DeviceStore::ReadBool("UserLinkedGooglePlay"));
  ASSERT_TRUE(RunUntil([&] { return Shown(after.panels.profile.panel); }));
  EXPECT_FALSE(after.panels.profile.linkGooglePlay->interactable);
  EXPECT_TRUE(after.panels.profile.linkGoogle->interactable);
  EXPECT_EQ(games_.lastAuthorization().at("scope"), "openid games");
  EXPECT_EQ(games_.tokenRequests(), 0) << "the game never exchanges a Play Games code itself";
  EXPECT_FALSE(games_.Redeem(FakeOAuthProvider::CodeFor("ben", 1), "", ""))
      << "the server used the code";
}

// What the player reads when the browser part does not end in a sign-in.
TEST_F(GoogleSignInTest, ABrowserSignInThatDoesNotCompleteSaysWhyAndChangesNothing) {
  // The link field picks which button is pressed, and dialog is the whole text the player must
  // see, title included.
  struct Case {
    const char* name;
    FakeOAuthProvider::User user;
    bool link;
    std::string dialog;
  };
  const Case cases[] = {
      {"cancelled", FakeOAuthProvider::User::Cancels, false,
       "Google Signin: Google Signin Canceled"},
      {"link cancelled", FakeOAuthProvider::User::Cancels, true,
       "Google Link: Google Link Canceled"},
      {"never finished", FakeOAuthProvider::User::NeverFinishes, false,
       "Authentication Error: TIMEOUT the browser did not come back in time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    google_.SetUser(c.user);
    // The short browser timeout lets the never finished case end well inside the 5 seconds allowed
    // for its dialog.
    StartConfiguredDevice("a", 0.5f);
    auto& service = AtSignInPanel();
    if (c.link)
      service.UserLinkWithGoogle();
    else
      service.UserAuthenticationWithGoogle();
    EXPECT_TRUE(RunUntil([&] { return LastDialog() == c.dialog; }, 5)) << LastDialog();
    EXPECT_FALSE(service.UserLinkedGoogle);
    EXPECT_FALSE(DeviceStore::ReadBool("UserLinkedGoogle"));
    // The provider lives for the whole test, so its count runs over the cases: zero here means
    // that no case so far has exchanged a code.
    EXPECT_EQ(google_.tokenRequests(), 0);
  }
}

// Leaves one link attempt waiting in the browser, starts a second that succeeds, then checks that
// the first one's timeout does not show up afterwards.
TEST_F(GoogleSignInTest, ASignInPressedAgainReplacesTheOneLeftInTheBrowser) {
  identity_.AcceptGoogle(FakeOAuthProvider::IdTokenFor("ana"), "google-subject-ana");
  StartConfiguredDevice("a", 0.5f);
  auto& service = SignInAndLoad(AtSignInPanel());
  ASSERT_TRUE(RunUntil([&] { return Shown(service.panels.profile.panel); }));
  google_.SetUser(FakeOAuthProvider::User::NeverFinishes);
  service.UserLinkWithGoogle();
  // The provider reads its user setting when the request arrives. Changing it before the first
  // request is counted could let that attempt sign in as well, and nothing would be left waiting.
  ASSERT_TRUE(RunUntil([&] { return google_.authorizations() == 1; }));
  google_.SetUser(FakeOAuthProvider::User::SignsIn, "ana");
  service.UserLinkWithGoogle();
  ASSERT_TRUE(RunUntil([&] { return service.UserLinkedGoogle; }));
  // The first attempt would time out after 0.5 seconds, so 0.8 is enough for a late timeout dialog
  // to replace the success message checked next.
  RunUntil([] { return false; }, 0.8f);  // past the first one's timeout
  EXPECT_EQ(LastDialog(), "WARNING: Link With Google Completed !");
}

// Checks ReadRedirect by itself, with no game or server: each row is a query as it could reach the
// loopback listener, read by a sign-in whose state is s1.
TEST(BrowserRedirectTest, OnlyThisSignInsStateCarriesACode) {
  using Query = std::map<std::string, std::string>;
  struct Case {
    const char* name;
    Query query;
    BrowserSignInStatus status;
    std::string code;
  };
  // Only a matching state with a non-empty code completes. An error wins over a code sent with it,
  // and access_denied alone among the errors here counts as a cancel.
  const Case cases[] = {
      {"its code", {{"state", "s1"}, {"code", "c1"}}, BrowserSignInStatus::Completed, "c1"},
      {"another sign-in's state",
       {{"state", "s2"}, {"code", "c1"}},
       BrowserSignInStatus::Failed,
       ""},
      {"no state", {{"code", "c1"}}, BrowserSignInStatus::Failed, ""},
      {"the player said no",
       {{"state", "s1"}, {"error", "access_denied"}},
       BrowserSignInStatus::Cancelled,
       ""},
      {"another error",
       {{"state", "s1"}, {"error", "invalid_scope"}, {"code", "c1"}},
       BrowserSignInStatus::Failed,
       ""},
      {"no code", {{"state", "s1"}}, BrowserSignInStatus::Failed, ""},
      {"an empty code", {{"state", "s1"}, {"code", ""}}, BrowserSignInStatus::Failed, ""},
  };
  for (const Case& c : cases) {
    const BrowserSignIn read = ReadRedirect({.path = "/", .query = c.query}, "s1");
    EXPECT_EQ(read.status, c.status) << c.name;
    EXPECT_EQ(read.code, c.code) << c.name;
    // A failure must carry an error status; a cancel need not.
    if (c.status == BrowserSignInStatus::Failed) EXPECT_FALSE(read.errorStatus.empty()) << c.name;
  }
  // Here the two states are equal because both are empty, so a plain comparison would let the code
  // through; the empty expected state has to be refused in its own right.
  EXPECT_EQ(ReadRedirect({.path = "/", .query = {{"state", ""}, {"code", "c"}}}, "").status,
            BrowserSignInStatus::Failed)
      << "a sign-in without a state accepts nothing";
}

// Uses the plain StartDevice, so neither client is configured.
TEST_F(GoogleSignInTest, WithoutConfiguredClientsTheButtonsSaySoAndOpenNothing) {
  StartDevice("a");
  auto& service = AtSignInPanel();
  service.UserAuthenticationWithGoogle();
  // Read straight after the press, with no frames in between: the refusal has to be shown within
  // the call itself.
  EXPECT_EQ(LastDialog(), "Google Signin: this installation has no Google sign-in");
  service.UserAuthenticateWithGooglePlay();
  EXPECT_EQ(LastDialog(), "authenticate With googlePlay: this installation has no Google sign-in");
  // Gives a browser opened by mistake time to reach a provider before the counts are read.
  RunUntil([] { return false; }, 0.2f);
  EXPECT_EQ(google_.authorizations() + games_.authorizations(), 0);
  EXPECT_TRUE(engine::App::lastOpenedLink().empty());
}

}  // namespace
}  // namespace gravelon::account_test
