// Signing in from the game: the cached sign-in, the anonymous sign-in, the failed panel,
// the sign-out, the session renewed after a 401, and where the secrets are kept.
#include <sys/stat.h>

#include "account/account_test_support.h"
#include "core/device_store.h"
#include "engine/app.h"
#include "engine/log.h"

namespace gravelon::account_test {
namespace {

// A missing panel counts as not shown, so this can be polled before the panel exists.
bool Shown(engine::Entity* panel) { return panel && panel->active(); }

TEST_F(AccountGameTest, AFirstStartShowsTheSignInPanelAndAnonymousSignInReachesTheProfile) {
  StartDevice("a");
  auto& service = AddUserService();
  ASSERT_TRUE(RunUntil([&] { return Shown(service.panels.signin.panel); }));
  EXPECT_FALSE(Shown(service.panels.profile.panel));
  EXPECT_FALSE(Shown(service.panels.failed.panel));

  // Nothing signs in by itself on a first start; this call stands for the player's button. The
  // panel is awaited before the stored values are read, since the sign-in finishes some frames
  // later.
  service.SignInWithAnonymously();
  ASSERT_TRUE(RunUntil([&] { return Shown(service.panels.profile.panel); }));
  EXPECT_EQ(LastDialog(), "WARNING: signin Anonymously Async is completed !");
  EXPECT_TRUE(DeviceStore::ReadBool("UserAuthenticated"));
  EXPECT_FALSE(service.UserPlayerId.empty());
  // The id must be the same in memory and in the device store.
  EXPECT_EQ(DeviceStore::ReadString("UserPlayerId"), service.UserPlayerId);
  EXPECT_TRUE(service.UserSigned);
  // A new account has no name: it is given "Player".
  ASSERT_TRUE(RunUntil([&] { return service.UserplayerName == "Player"; }));
}

TEST_F(AccountGameTest, ALaterStartSignsInAgainAsTheSamePlayer) {
  StartDevice("a");
  // A pointer, not a reference, because each restart adds a new service and the variable has to
  // move on to it.
  auto* service = &AddUserService();
  service->SignInWithAnonymously();
  ASSERT_TRUE(RunUntil([&] { return Shown(service->panels.profile.panel); }));
  const std::string player = service->UserPlayerId;

  // The session is held: straight to the profile.
  StartDevice("a");
  service = &AddUserService();
  ASSERT_TRUE(RunUntil([&] { return Shown(service->panels.profile.panel); }));
  EXPECT_EQ(service->UserPlayerId, player);

  // Without a session but with the flag, the device credential signs in the same player.
  AccountSecrets secrets = Secrets();
  // Dropping just the token leaves the device credential and the stored UserAuthenticated flag.
  // The file is saved before StartDevice so that the new start reads the edited secrets.
  secrets.sessionToken.clear();
  AccountCredentials(device_ / AccountCredentials::kFileName).Save(secrets);
  StartDevice("a");
  service = &AddUserService();
  ASSERT_TRUE(RunUntil([&] { return Shown(service->panels.profile.panel); }));
  EXPECT_EQ(service->UserPlayerId, player);
}

TEST_F(AccountGameTest, OfflineTheFailedPanelTellsToCheckTheConnection) {
  StartDevice("a");
  // Set before the service is added, so its very first attempt already finds no connection.
  engine::App::SetInternetReachable(false);
  auto& service = AddUserService();
  ASSERT_TRUE(RunUntil([&] { return Shown(service.panels.failed.panel); }));
  EXPECT_EQ(LastDialog(), "error: check your internet connection !");
}

TEST_F(AccountGameTest, AServerThatDoesNotAnswerIsUnreachable) {
  StartDevice("a");
  // The device still counts as online here; it is the request itself that fails. The wait gets a
  // limit of 5 to let that failure come through.
  server_->Stop();
  auto& service = AddUserService();
  ASSERT_TRUE(RunUntil([&] { return Shown(service.panels.failed.panel); }, 5));
}

TEST_F(AccountGameTest, SignOutEmptiesTheDeviceStoreRevokesTheSessionAndKeepsTheCredential) {
  StartDevice("a");
  auto& service = SignInAndLoad(AddUserService());
  ASSERT_TRUE(RunUntil([&] { return Shown(service.panels.profile.panel); }));
  // Copied before signing out, because the old token is needed afterwards to ask the server about
  // it.
  const AccountSecrets before = Secrets();
  const std::string player = service.UserPlayerId;

  service.SignOut();
  // Signing out ends in the scene with build index 0. Waiting for it lets the clean-up finish
  // before the store and the files are examined.
  ASSERT_TRUE(RunUntil([] { return engine::Scenes::Active()->buildIndex() == 0; }));
  EXPECT_FALSE(DeviceStore::HasValue("UserAuthenticated"));
  EXPECT_FALSE(fs::exists(device_ / "game.bin"));
  const AccountSecrets after = Secrets();
  EXPECT_TRUE(after.sessionToken.empty());
  EXPECT_EQ(after.deviceCredential, before.deviceCredential);
  // An empty token on the device would prove only that it was forgotten locally. The 401 for the
  // old one shows that the server dropped it too.
  EXPECT_EQ(Get("/v1/me", before.sessionToken)->status, 401) << "the session was revoked";

  // Signing in again is the same player (the device credential was kept).
  StartDevice("a");
  auto& again = AddUserService();
  // With the flag gone the sign-in panel waits for the player, unlike the start above where flag
  // and credential signed in unasked.
  ASSERT_TRUE(RunUntil([&] { return Shown(again.panels.signin.panel); }));
  again.SignInWithAnonymously();
  ASSERT_TRUE(RunUntil([&] { return Shown(again.panels.profile.panel); }));
  EXPECT_EQ(again.UserPlayerId, player);
}

TEST_F(AccountGameTest, ARefusedSessionSignsInAgainOnceAndTheCallSucceeds) {
  StartDevice("a");
  auto& service = AddUserService();
  service.SignInWithAnonymously();
  ASSERT_TRUE(RunUntil([&] { return Shown(service.panels.profile.panel); }));
  const AccountSecrets before = Secrets();
  // The server forgets the session (expired, revoked elsewhere).
  ASSERT_EQ(Post("/v1/sign-out", nullptr, before.sessionToken)->status, 204);

  // The device still holds the dead token. The client meets the refusal, signs in with the device
  // credential and repeats the call, so the caller sees just the success.
  auto me = Await(AccountServer::Client()->Me());
  ASSERT_TRUE(me.ok());
  ASSERT_TRUE(me.value().ok()) << me.value().error.message;
  EXPECT_EQ(me.value().value->playerId, before.playerId);
  const AccountSecrets after = Secrets();
  // A new token with the same player id shows that the session was renewed and no second account
  // was made.
  EXPECT_NE(after.sessionToken, before.sessionToken);
  EXPECT_EQ(after.playerId, before.playerId);
}

TEST_F(AccountGameTest, WithoutADeviceCredentialARefusedSessionIsNotRetried) {
  StartDevice("a");
  auto& service = AddUserService();
  service.SignInWithAnonymously();
  ASSERT_TRUE(RunUntil([&] { return Shown(service.panels.profile.panel); }));
  AccountSecrets secrets = Secrets();
  // The game ends first: a request of its own still in flight would meet the refused
  // session, sign in again with the credential and rewrite the file edited below.
  session_.reset();
  // The token is revoked first and then saved back without the credential. The next start thus has
  // a session the server refuses and nothing to renew it with.
  ASSERT_EQ(Post("/v1/sign-out", nullptr, secrets.sessionToken)->status, 204);
  secrets.deviceCredential.clear();
  AccountCredentials(device_ / AccountCredentials::kFileName).Save(secrets);
  StartDevice("a");
  auto me = Await(AccountServer::Client()->Me());
  // The call itself completes, so the outer result is ok; the refusal is in the inner one, with
  // its HTTP status.
  ASSERT_TRUE(me.ok());
  ASSERT_FALSE(me.value().ok());
  EXPECT_EQ(me.value().error.httpStatus, 401);
}

TEST_F(AccountGameTest, TheSecretsLiveInAPrivateFileAndNeverInTheLog) {
  StartDevice("a");
  // Verbose logging gives the search below more text in which a secret could turn up.
  engine::log::SetVerbose(true);
  auto& service = AddUserService();
  service.SignInWithAnonymously();
  ASSERT_TRUE(RunUntil([&] { return Shown(service.panels.profile.panel); }));
  struct stat info {};
  ASSERT_EQ(::stat((device_ / AccountCredentials::kFileName).c_str(), &info), 0);
  // The mask keeps the permission bits and drops the file type that st_mode also holds. 0600 is
  // read and write for the owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const AccountSecrets secrets = Secrets();
  // The exact length also rules out an empty credential, for which the log search would prove
  // nothing.
  ASSERT_EQ(secrets.deviceCredential.size(), 64u);
  EXPECT_FALSE(engine::log::Contains(secrets.deviceCredential));
  EXPECT_FALSE(engine::log::Contains(secrets.sessionToken));
  EXPECT_FALSE(DeviceStore::HasValue("sessionToken"));
  engine::log::SetVerbose(false);
}

TEST(AccountCredentialsTest, AFileOthersCouldReadIsMadePrivateWhenRead) {
  // The process id keeps test runs going on at the same time from sharing the file.
  const fs::path file = fs::temp_directory_path() / ("gravelon-cred-" + std::to_string(::getpid()));
  AccountCredentials credentials(file);
  ASSERT_TRUE(credentials.Save({.deviceCredential = std::string(64, 'a')}));
  ::chmod(file.c_str(), 0644);
  // Load has two effects: it returns the secrets and narrows the mode from 0644 to 0600. The mode
  // is therefore read after it.
  EXPECT_EQ(credentials.Load().deviceCredential, std::string(64, 'a'));
  struct stat info {};
  ::stat(file.c_str(), &info);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  fs::remove(file);
}

}  // namespace
}  // namespace gravelon::account_test
