// The cloud copy of the profile: the first load, save points, two devices, conflicts, and
// the mends that keep one player's profile from being lost or mixed with another's.
#include "account/account_test_support.h"
#include "core/atomic_file.h"
#include "core/device_store.h"
#include "core/profile_store.h"
#include "engine/application.h"

namespace gravelon::account_test {
namespace {

bool Shown(engine::GameObject* panel) { return panel && panel->activeSelf(); }

class CloudSaveTest : public AccountGameTest {
 protected:
  // The cloud "GameData" of `token`'s player: its version, or -1 when there is none.
  std::int64_t CloudVersion(const AccountSecrets& secrets) {
    auto list = Get("/v1/players/" + secrets.playerId + "/files", secrets.sessionToken);
    const auto json = server::testing::JsonOf(list);
    if (!json.contains("files")) return -1;
    for (const auto& file : json["files"])
      if (file["key"] == "GameData") return file["version"].get<std::int64_t>();
    return -1;
  }
  std::string CloudBytes(const AccountSecrets& secrets) {
    auto got = Get("/v1/players/" + secrets.playerId + "/files/GameData", secrets.sessionToken);
    return got && got->status == 200 ? got->body : std::string();
  }
  std::string LocalBytes(const char* name) {
    return ReadWholeFile(device_ / name, nullptr).value_or("");
  }
  // A save point, then frames until its upload (and any that follows) has ended.
  void SavePoint(UserService& service) {
    service.SaveGameData();
    RunUntil([] { return false; }, 0.6f);
  }
};

TEST_F(CloudSaveTest, AFirstSignInMovesTheDeviceToAnEmptyCloudProfileAndKeepsTheDeviceOne) {
  StartDevice("a");
  auto& first = AddUserService();
  ProfileStore::WriteInt("DeviceProgress", 7);  // not yet written: the switch flushes it
  auto& service = SignInAndLoad(first);
  EXPECT_TRUE(DeviceStore::ReadBool("CloudDataLoaded"));
  EXPECT_EQ(ProfileStore::FilePath(), (device_ / "game.bin").string());
  EXPECT_FALSE(ProfileStore::HasValue("DeviceProgress"));
  EXPECT_NE(LocalBytes("user.bin").find("DeviceProgress"), std::string::npos)
      << "the device profile kept its last change";
  // Opening the profile again does not load again.
  ASSERT_TRUE(RunUntil([&] { return Shown(service.panels.profile.panel); }));
  RunUntil([] { return false; }, 0.5f);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 1);
}

TEST_F(CloudSaveTest, TwoDevicesOfOnePlayerShareTheProfileThroughTheCloud) {
  identity_.AcceptGoogle("google-token-1", "google-subject-1");
  StartDevice("a");
  auto& a = SignInAndLoad(AddUserService());
  ASSERT_TRUE(RunUntil([&] { return Shown(a.panels.profile.panel); }));
  ProfileStore::WriteInt("coins", 4200);
  ProfileStore::WriteString("vehicle0", "owned");
  SavePoint(a);
  const AccountSecrets deviceA = Secrets();
  EXPECT_EQ(CloudVersion(deviceA), 1);
  auto linked = Await(AccountServer::Client()->LinkGoogle("google-token-1"));
  ASSERT_TRUE(linked.ok() && linked.value().ok()) << linked.value().error.message;

  StartDevice("b");
  auto& b = AddUserService();
  ASSERT_TRUE(RunUntil([&] { return Shown(b.panels.signin.panel); }));
  auto in = Await(AccountServer::Client()->SignInWithGoogle("google-token-1"));
  ASSERT_TRUE(in.ok() && in.value().ok());
  EXPECT_EQ(in.value().value->playerId, deviceA.playerId);
  b.CurrentPanel(UserPanels::Profile);
  AfterRestart();
  EXPECT_EQ(ProfileStore::ReadInt("coins"), 4200);
  EXPECT_EQ(ProfileStore::ReadString("vehicle0"), "owned");
}

TEST_F(CloudSaveTest, SavePointsDuringAnUploadAreFollowedByExactlyOneMore) {
  StartDevice("a");
  auto& service = SignInAndLoad(AddUserService());
  ASSERT_TRUE(RunUntil([&] { return Shown(service.panels.profile.panel); }));
  ProfileStore::WriteInt("coins", 1);
  service.SaveGameData();
  RunUntil([] { return false; }, 0.25f);  // its upload is on its way
  for (int coins : {2, 3}) {
    ProfileStore::WriteInt("coins", coins);
    service.SaveGameData();
  }
  RunUntil([] { return false; }, 1.5f);
  const AccountSecrets secrets = Secrets();
  EXPECT_EQ(CloudVersion(secrets), 2) << "the first upload, then one with the newest bytes";
  EXPECT_EQ(CloudBytes(secrets), LocalBytes("game.bin"));
}

TEST_F(CloudSaveTest, AStaleDeviceMeetsAConflictAndThePlayerChooses) {
  identity_.AcceptGoogle("google-token-1", "google-subject-1");
  StartDevice("a");
  auto* a = &SignInAndLoad(AddUserService());
  ProfileStore::WriteInt("coins", 10);
  SavePoint(*a);
  ASSERT_TRUE(Await(AccountServer::Client()->LinkGoogle("google-token-1")).ok());

  StartDevice("b");
  auto& b0 = AddUserService();
  ASSERT_TRUE(RunUntil([&] { return Shown(b0.panels.signin.panel); }));
  ASSERT_TRUE(Await(AccountServer::Client()->SignInWithGoogle("google-token-1")).ok());
  b0.CurrentPanel(UserPanels::Profile);
  AfterRestart();

  StartDevice("a");  // A saves again: the cloud moves on
  a = &AddUserService();
  ASSERT_TRUE(RunUntil([&] { return Shown(a->panels.profile.panel); }));
  ProfileStore::WriteInt("coins", 20);
  SavePoint(*a);
  const AccountSecrets secrets = Secrets();
  ASSERT_EQ(CloudVersion(secrets), 2);

  StartDevice("b");  // B still has version 1
  auto* b = &AddUserService();
  ASSERT_TRUE(RunUntil([&] { return Shown(b->panels.profile.panel); }));
  ProfileStore::WriteInt("coins", 5);
  SavePoint(*b);
  EXPECT_TRUE(b->cloudConflict());
  EXPECT_EQ(CloudVersion(secrets), 2) << "the stale copy did not replace the newer one";
  EXPECT_EQ(LastDialog(), "cloud save: the cloud copy is newer than this device's");

  b->TakeCloudProfile();
  AfterRestart();
  EXPECT_EQ(ProfileStore::ReadInt("coins"), 20);

  // Or the player keeps this device's copy: it replaces the cloud one.
  auto* b2 = &AddUserService();
  ASSERT_TRUE(RunUntil([&] { return Shown(b2->panels.profile.panel); }));
  StartDevice("a");
  a = &AddUserService();
  ASSERT_TRUE(RunUntil([&] { return Shown(a->panels.profile.panel); }));
  ProfileStore::WriteInt("coins", 30);
  SavePoint(*a);  // version 3
  StartDevice("b");
  b = &AddUserService();
  ASSERT_TRUE(RunUntil([&] { return Shown(b->panels.profile.panel); }));
  ProfileStore::WriteInt("coins", 99);
  SavePoint(*b);
  ASSERT_TRUE(b->cloudConflict());
  b->KeepThisDeviceProfile();
  RunUntil([] { return false; }, 0.5f);
  EXPECT_EQ(CloudBytes(secrets), LocalBytes("game.bin"));
}

TEST_F(CloudSaveTest, AProfileIsNeverUploadedIntoAnotherPlayersCloudNorAdoptedByThem) {
  StartDevice("a");
  auto& service = SignInAndLoad(AddUserService());
  ProfileStore::WriteInt("coins", 500);
  SavePoint(service);
  const std::string playerA = Secrets().playerId;
  // The session comes back as another player (another sign-in on this device).
  const auto other = SignInAnonymously("another-device");
  AccountSecrets secrets = Secrets();
  secrets.sessionToken = other.token;
  secrets.playerId = other.playerId;
  AccountCredentials(device_ / AccountCredentials::kFileName).Save(secrets);

  StartDevice("a");
  auto& again = AddUserService();
  ProfileStore::WriteInt("coins", 501);
  again.SaveGameData();
  RunUntil([] { return false; }, 0.6f);
  EXPECT_EQ(CloudVersion({.sessionToken = other.token, .playerId = other.playerId}), -1);
  // Their profile panel loads their own (empty) cloud profile; A's file is kept aside.
  AfterRestart();
  EXPECT_FALSE(ProfileStore::HasValue("coins"));
  EXPECT_TRUE(fs::exists(device_ / ("game.bin.player-" + playerA)));
}

TEST_F(CloudSaveTest, AFailedFirstLoadSignsOutButKeepsBothProfiles) {
  StartDevice("a");
  ProfileStore::WriteInt("DeviceProgress", 3);
  ProfileStore::Flush();
  auto& service = AddUserService();
  ASSERT_TRUE(RunUntil([&] { return Shown(service.panels.signin.panel); }));
  // Signed in, then the connection goes before the load.
  ASSERT_TRUE(Await(AccountServer::Client()->SignInAnonymously()).ok());
  engine::Application::SetInternetReachable(false);
  service.LoadGameData();
  ASSERT_TRUE(RunUntil([] { return engine::SceneManager::GetActiveScene()->buildIndex() == 0; }));
  EXPECT_FALSE(DeviceStore::HasValue("CloudDataLoaded"));
  EXPECT_NE(LocalBytes("user.bin").find("DeviceProgress"), std::string::npos);
}

TEST_F(CloudSaveTest, SignOutUploadsWhatChangedSinceTheLastUpload) {
  StartDevice("a");
  auto& service = SignInAndLoad(AddUserService());
  ASSERT_TRUE(RunUntil([&] { return Shown(service.panels.profile.panel); }));
  ProfileStore::WriteInt("coins", 77);  // no save point uploads it
  const AccountSecrets secrets = Secrets();
  service.SignOut();
  ASSERT_TRUE(RunUntil([] { return engine::SceneManager::GetActiveScene()->buildIndex() == 0; }));
  // The session was revoked: the device credential gives the same player a new one.
  auto again = server::testing::JsonOf(
      Post("/v1/sign-in/anonymous", {{"deviceCredential", secrets.deviceCredential}}));
  const AccountSecrets now{.sessionToken = again["sessionToken"], .playerId = again["playerId"]};
  ASSERT_EQ(now.playerId, secrets.playerId);
  EXPECT_GE(CloudVersion(now), 1);
  EXPECT_NE(CloudBytes(now).find("coins"), std::string::npos);
}

TEST_F(CloudSaveTest, ASignOutDuringTheFirstLoadIsRefused) {
  StartDevice("a");
  auto& service = AddUserService();
  ASSERT_TRUE(RunUntil([&] { return Shown(service.panels.signin.panel); }));
  service.SignInWithAnonymously();
  ASSERT_TRUE(RunUntil([&] { return Shown(service.panels.profile.panel); }));
  service.SignOut();  // the load is in flight
  ASSERT_TRUE(RunUntil([] { return engine::SceneManager::GetActiveScene()->buildIndex() == 0; }));
  EXPECT_TRUE(DeviceStore::ReadBool("CloudDataLoaded")) << "the load finished, not the sign-out";
  EXPECT_TRUE(DeviceStore::ReadBool("UserAuthenticated"));
}

}  // namespace
}  // namespace gravelon::account_test
