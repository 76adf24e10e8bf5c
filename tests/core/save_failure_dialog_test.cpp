// A save that fails (here a full disk, injected) is shown to the player once, on the main
// thread, and tried again at every save point until it works.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "core/application_events.h"
#include "core/atomic_file.h"
#include "core/device_store.h"
#include "core/game_notification.h"
#include "core/notification_ui.h"
#include "core/profile_store.h"
#include "core/save_failure_notice.h"
#include "core/store_file.h"
#include "engine/scene.h"
#include "engine/ui/graphic.h"
#include "support/expected_errors.h"
#include "support/game_session.h"

namespace gravelon {
namespace {

namespace fs = std::filesystem;

class SaveFailureDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("gravelon-save-failure-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    session = std::make_unique<gravelon::testing::GameSession>(dir, 1);
    session->Tick(1.0f / 60);  // the boot scene opens the profile
    engine::Scenes::Load(1);
    session->Tick(1.0f / 60);  // the garage, whose dialogs show the notice
    ASSERT_NE(GameNotification::manage, nullptr);
  }
  void TearDown() override {
    SetFileFaultHookForTests(nullptr);
    session.reset();
    fs::remove_all(dir);
  }

  // Frames until the profile's write has ended and its completion has run, as a game
  // would run them (bounded).
  void FramesUntilWritten() {
    for (int frame = 0; frame < 2000; ++frame) {
      const bool ended = !ProfileStore::WritePending();
      session->Tick(1.0f / 60);  // runs the completion of a write that has ended
      if (ended) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ADD_FAILURE() << "the write never ended";
  }

  // The save-failure dialogs now open, newest last.
  std::vector<NotificationUI*> SaveFailureDialogs() {
    std::vector<NotificationUI*> found;
    for (const auto& child : GameNotification::manage->entity().children())
      if (auto* ui = child->Get<NotificationUI>();
          ui && ui->title->text == SaveFailureNotice::kTitle)
        found.push_back(ui);
    return found;
  }

  static void DiskIsFull(bool full) {
    if (!full) return SetFileFaultHookForTests(nullptr);
    SetFileFaultHookForTests(
        [](FileStep step, const fs::path&) { return step == FileStep::WriteTemp ? ENOSPC : 0; });
  }

  std::int32_t CoinsOnDisk() {
    auto bytes = ReadWholeFile(dir / "user.bin", nullptr);
    if (!bytes) return -1;
    DecodedStore decoded = DecodeStore(*bytes, StoreKind::Profile);
    return decoded.ok ? std::get<std::int32_t>(decoded.values.at("PlayerCoins")) : -1;
  }

  fs::path dir;
  std::unique_ptr<gravelon::testing::GameSession> session;
};

TEST_F(SaveFailureDialogTest, AFailedProfileSaveIsShownOnceAndRetriedAtEverySavePoint) {
  testsupport::ExpectErrorLog();
  ProfileStore::WriteInt("PlayerCoins", 30000);
  ApplicationEvents::Pause(true);
  FramesUntilWritten();
  ASSERT_EQ(CoinsOnDisk(), 30000);

  DiskIsFull(true);
  ProfileStore::WriteInt("PlayerCoins", 16000);  // a purchase
  ApplicationEvents::Focus(false);
  FramesUntilWritten();
  auto dialogs = SaveFailureDialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_NE(dialogs[0]->massage->text.find("NO SPACE LEFT ON DEVICE"), std::string::npos)
      << dialogs[0]->massage->text;
  EXPECT_EQ(CoinsOnDisk(), 30000);  // the old file is intact

  ApplicationEvents::Pause(true);  // the next save point fails again: no second dialog
  FramesUntilWritten();
  EXPECT_EQ(SaveFailureDialogs().size(), 1u);

  DiskIsFull(false);
  ApplicationEvents::Pause(true);  // retried, with nothing changed since
  FramesUntilWritten();
  EXPECT_EQ(CoinsOnDisk(), 16000);
  EXPECT_EQ(SaveFailureDialogs().size(), 1u);

  DiskIsFull(true);  // a new failure after a save that worked is told again
  ProfileStore::WriteInt("PlayerCoins", 15000);
  ApplicationEvents::Pause(true);
  FramesUntilWritten();
  EXPECT_EQ(SaveFailureDialogs().size(), 2u);
}

TEST_F(SaveFailureDialogTest, AFailedDeviceSaveIsShownOnceAndTheNextChangeRetries) {
  testsupport::ExpectErrorLog();
  DiskIsFull(true);
  DeviceStore::WriteInt("CurrentGameWeather", 3);
  DeviceStore::WriteBool("StartingGameOnline", false);
  auto dialogs = SaveFailureDialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_NE(dialogs[0]->massage->text.find("THE SETTINGS OF THIS DEVICE"), std::string::npos);
  DiskIsFull(false);
  DeviceStore::WriteInt("CurrentGameWeather", 4);
  session.reset();  // the game restarts on the same data folder
  session = std::make_unique<gravelon::testing::GameSession>(dir, 1);
  EXPECT_EQ(DeviceStore::ReadInt("CurrentGameWeather"), 4);
  EXPECT_FALSE(DeviceStore::ReadBool("StartingGameOnline", true));
}

}  // namespace
}  // namespace gravelon
