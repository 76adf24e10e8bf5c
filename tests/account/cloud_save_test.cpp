// The cloud copy of the profile: the first load, save points, two devices, conflicts, and
// the mends that keep one player's profile from being lost or mixed with another's.
#include "account/account_test_support.h"
#include "core/atomic_file.h"
#include "core/device_store.h"
#include "core/profile_store.h"
#include "engine/app.h"

namespace gravelon::account_test {
namespace {

bool Shown(engine::Entity* panel) { return panel && panel->active(); }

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
  EXPECT_EQ(engine::Scenes::Active()->buildIndex(), 1);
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
  EXPECT_GE(CloudVersion(deviceA), 1);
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
  RunUntil([] { return false; }, 0.5f);  // the garage's own save points have settled
  const AccountSecrets secrets = Secrets();
  const std::int64_t before = CloudVersion(secrets);
  ProfileStore::WriteInt("coins", 1);
  service.SaveGameData();
  RunUntil([] { return false; }, 0.25f);  // its upload is on its way
  for (int coins : {2, 3}) {
    ProfileStore::WriteInt("coins", coins);
    service.SaveGameData();
  }
  RunUntil([] { return false; }, 1.5f);
  EXPECT_EQ(CloudVersion(secrets), std::max<std::int64_t>(before, 0) + 2)
      << "the first upload, then one with the newest bytes";
  EXPECT_EQ(CloudBytes(secrets), LocalBytes("game.bin"));
}

TEST_F(CloudSaveTest, AStaleDeviceMeetsAConflictAndThePlayerChooses) {
  identity_.AcceptGoogle("google-token-1", "google-subject-1");
  StartDevice("a");
  auto& a = SignInAndLoad(AddUserService());
  ProfileStore::WriteInt("coins", 10);
  SavePoint(a);
  ASSERT_TRUE(Await(AccountServer::Client()->LinkGoogle("google-token-1")).ok());

  // Device B takes the profile and moves the cloud on: A is now stale.
  StartDevice("b");
  auto& b0 = AddUserService();
  ASSERT_TRUE(RunUntil([&] { return Shown(b0.panels.signin.panel); }));
  ASSERT_TRUE(Await(AccountServer::Client()->SignInWithGoogle("google-token-1")).ok());
  b0.CurrentPanel(UserPanels::Profile);
  auto& b = AfterRestart();
  ASSERT_TRUE(RunUntil([&] { return Shown(b.panels.profile.panel); }));
  ProfileStore::WriteInt("coins", 20);
  SavePoint(b);
  const AccountSecrets secrets = Secrets();
  const std::string newer = CloudBytes(secrets);
  ASSERT_NE(newer.find("coins"), std::string::npos);

  // A's next save point (its garage's coin save) does not overwrite it: A chooses.
  StartDevice("a");
  auto* stale = &AddUserService();
  ASSERT_TRUE(RunUntil([&] { return stale->cloudConflict(); }));
  EXPECT_EQ(CloudBytes(secrets), newer) << "the stale copy did not replace the newer one";
  EXPECT_EQ(LastAccountDialogText(),
            "cloud save: the cloud copy is newer than this device's "
            "[TAKE CLOUD COPY | KEEP THIS DEVICE'S]");
  ASSERT_TRUE(LastAccountDialog()->confirm->Press());
  const std::int64_t taken = CloudVersion(secrets);
  AfterRestart();
  EXPECT_EQ(ProfileStore::ReadInt("coins"), 20);
  // A's garage saves: now B is stale.
  ASSERT_TRUE(RunUntil([&] { return CloudVersion(secrets) > taken; }));

  // B keeps its own copy instead: it replaces the cloud one.
  StartDevice("b");
  stale = &AddUserService();
  ASSERT_TRUE(RunUntil([&] { return stale->cloudConflict(); }));
  ProfileStore::WriteInt("coins", 99);
  ProfileStore::FlushNow();
  ASSERT_NE(LastAccountDialog(), nullptr);
  ASSERT_TRUE(LastAccountDialog()->other->Press());
  ASSERT_TRUE(RunUntil([&] { return CloudBytes(secrets) == LocalBytes("game.bin"); }));
  EXPECT_FALSE(stale->cloudConflict());
  Frames(1);
  EXPECT_EQ(LastAccountDialog(), nullptr) << "the choice closed its dialog";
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
  ProfileStore::FlushNow();
  auto& service = AddUserService();
  ASSERT_TRUE(RunUntil([&] { return Shown(service.panels.signin.panel); }));
  // Signed in, then the connection goes before the load.
  ASSERT_TRUE(Await(AccountServer::Client()->SignInAnonymously()).ok());
  engine::App::SetInternetReachable(false);
  service.LoadGameData();
  ASSERT_TRUE(RunUntil([] { return engine::Scenes::Active()->buildIndex() == 0; }));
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
  ASSERT_TRUE(RunUntil([] { return engine::Scenes::Active()->buildIndex() == 0; }));
  // The session was revoked: the device credential gives the same player a new one.
  auto again = server::testing::JsonOf(
      Post("/v1/sign-in/anonymous", {{"deviceCredential", secrets.deviceCredential}}));
  const AccountSecrets now{.sessionToken = again["sessionToken"], .playerId = again["playerId"]};
  ASSERT_EQ(now.playerId, secrets.playerId);
  EXPECT_GE(CloudVersion(now), 1);
  EXPECT_NE(CloudBytes(now).find("coins"), std::string::npos);
}

TEST_F(CloudSaveTest, AMissingCloudProfileIsNotUploadedOverTheCloudCopyUntilThePlayerChooses) {
  StartDevice("a");
  auto& service = SignInAndLoad(AddUserService());
  ProfileStore::WriteInt("coins", 321);
  SavePoint(service);
  const AccountSecrets secrets = Secrets();
  const std::string good = CloudBytes(secrets);
  ASSERT_NE(good.find("coins"), std::string::npos);

  session_.reset();
  fs::remove(device_ / "game.bin");  // a failed write, a deleted file
  StartDevice("a");
  auto& missing = AddUserService();
  ASSERT_TRUE(RunUntil([&] { return missing.cloudConflict(); }));  // the garage's save point
  EXPECT_TRUE(missing.profileMissing());
  EXPECT_EQ(CloudBytes(secrets), good);
  EXPECT_EQ(LastAccountDialogText(),
            "cloud save: this device's profile is missing: restore the cloud copy ? "
            "[RESTORE CLOUD COPY | START OVER]");
  missing.SaveGameData();  // more save points while the player reads it
  missing.SaveGameData();
  Frames(2);
  EXPECT_EQ(GameNotification::manage->entity().FindAllInChildren<AccountDialog>().size(), 1u)
      << "one question at a time";
  ASSERT_TRUE(LastAccountDialog()->confirm->Press());
  AfterRestart();
  EXPECT_EQ(ProfileStore::ReadInt("coins"), 321);
}

TEST_F(CloudSaveTest, ASignOutDuringTheFirstLoadIsRefused) {
  StartDevice("a");
  auto& service = AddUserService();
  ASSERT_TRUE(RunUntil([&] { return Shown(service.panels.signin.panel); }));
  service.SignInWithAnonymously();
  ASSERT_TRUE(RunUntil([&] { return Shown(service.panels.profile.panel); }));
  service.SignOut();  // the load is in flight
  ASSERT_TRUE(RunUntil([] { return engine::Scenes::Active()->buildIndex() == 0; }));
  EXPECT_TRUE(DeviceStore::ReadBool("CloudDataLoaded")) << "the load finished, not the sign-out";
  EXPECT_TRUE(DeviceStore::ReadBool("UserAuthenticated"));
}

}  // namespace
}  // namespace gravelon::account_test
