/*
 * Runs the game's boot scene and dialogs in a real session and checks what the player would see or
 * hear: music volume, tilting background, loading overlay, stacked dialogs and name entry. The
 * session tests drive time by hand through ticks, so delays are exact sums of frame steps. Dialogs
 * hand their results to action tables set through static pointers, which a test can replace with
 * its own or leave unbound. The percentage test boots a bare engine with an empty scene instead.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/dialog_actions.h"
#include "core/game_loading.h"
#include "core/game_notification.h"
#include "core/notification_ui.h"
#include "core/percentage_show_value.h"
#include "core/profile_store.h"
#include "engine/audio/audio.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/object_path.h"
#include "engine/scene.h"
#include "engine/ui/rect_transform.h"
#include "support/game_session.h"
#include "support/last_dialog.h"

namespace {

namespace fs = std::filesystem;
using gravelon::NotificationMode;

// Gives each test its own session on its own store directory. The process ID and test name in the
// path keep parallel runs apart, and the directory is emptied before use so that leftovers of an
// earlier run cannot leak in.
class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("gravelon-core-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    session = std::make_unique<gravelon::testing::GameSession>(dir, 1);
  }
  void TearDown() override {
    // The session goes before the directory it was given, so nothing is still using the files when
    // they are removed.
    session.reset();
    fs::remove_all(dir);
  }
  void Frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) session->Tick(dt);
  }
  void GoToScene(int index) {
    engine::Scenes::Load(index);
    Frames(1);
  }
  engine::Entity* At(const char* path) { return engine::FindByPath(path); }

  fs::path dir;
  std::unique_ptr<gravelon::testing::GameSession> session;
};

TEST_F(GameFixture, StoredMusicVolumeSetsTheMixerAndTheBootSceneKeepsOneMusicPlayer) {
  Frames(1);  // the boot scene opens the store on its first frame
  gravelon::ProfileStore::WriteFloat("SettingMusicVolume", 0);
  // Loading the boot scene again makes it apply the volume that was just stored.
  GoToScene(0);
  Frames(1);
  float db = 1;
  ASSERT_TRUE(engine::AudioMixer::Get("music").GetFloat("volume", db));
  // Zero has no finite value in decibels, so silence is expected as the floor of -80.
  EXPECT_FLOAT_EQ(db, -80);
  // Leaving the boot scene and returning would leave a second player if each load added one to a
  // player that outlives its scene.
  GoToScene(1);
  GoToScene(0);
  Frames(2);
  EXPECT_EQ(engine::FindEntitiesWithTag("music").size(), 1u);
}

TEST_F(GameFixture, TiltMovesTheBackgroundSmoothlyByAbout125Units) {
  auto* background = At("Canvas/Background")->Get<engine::RectTransform>();
  Frames(2);
  // The resting place is (0, 100), so the later 125 is measured from an x of zero.
  EXPECT_FLOAT_EQ(background->anchoredPosition.x, 0);
  EXPECT_FLOAT_EQ(background->anchoredPosition.y, 100);
  engine::Input::SetAcceleration({1, 0, -1});
  Frames(1);
  EXPECT_GT(background->anchoredPosition.x, 0);
  // One frame may cover only part of the way, which tells easing from a jump; two seconds of
  // frames then bring it within half a unit of 125.
  EXPECT_LT(background->anchoredPosition.x, 20);
  Frames(120);
  EXPECT_NEAR(background->anchoredPosition.x, 125, 0.5);
}

TEST_F(GameFixture, TheLoadingOverlayHidesItselfTwentySecondsAfterTheLastShow) {
  GoToScene(1);
  auto* loading = gravelon::GameLoading::manage;
  ASSERT_NE(loading, nullptr);
  loading->ShowLoading("update process", "saving cloud data");
  EXPECT_TRUE(loading->loadingPanel.panel->active());
  EXPECT_EQ(loading->loadingPanel.title->text, "update process");
  // 150 ticks of 0.1 s make 15 s. The second show must restart the countdown: after 19 s more the
  // first show is 34 s old, yet the overlay is still up.
  Frames(15 * 10, 0.1f);
  loading->ShowLoading("update process", "loading cloud data");
  Frames(19 * 10, 0.1f);
  EXPECT_TRUE(loading->loadingPanel.panel->active());
  // Eleven ticks bring the time since the last show to 20.1 s, just past the limit, so rounding in
  // the summed steps does not decide the result.
  Frames(11, 0.1f);
  EXPECT_FALSE(loading->loadingPanel.panel->active());
}

TEST_F(GameFixture, DialogsStackNewestOnTopAndCloseFromTheTop) {
  GoToScene(1);
  auto* notifications = gravelon::GameNotification::manage;
  ASSERT_NE(notifications, nullptr);
  notifications->ShowNotification(NotificationMode::warning, "first", "one");
  notifications->ShowNotification("two");
  // Modes 13 and -1 are cast from plain integers and must add no dialog, which is why two are
  // expected after four calls.
  notifications->ShowNotification(static_cast<NotificationMode>(13), "none", "none");
  notifications->ShowNotification(static_cast<NotificationMode>(-1), "none", "none");
  // This is a reference to the live child list, so its size follows later openings and closings
  // without being fetched again.
  auto& dialogs = notifications->entity().children();
  ASSERT_EQ(dialogs.size(), 2u);
  auto* top = dialogs[1]->Get<gravelon::NotificationUI>();
  EXPECT_EQ(top->title->text, "WARNING");
  EXPECT_EQ(top->massage->text, "two");
  // With the account service's actions unbound, the handler warns and still closes.
  gravelon::DialogActions::account = nullptr;
  top->SignOutGame();
  Frames(1);
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0]->Get<gravelon::NotificationUI>()->title->text, "first");
  EXPECT_TRUE(engine::log::Contains("SignOutGame: the account service is not loaded"));
}

TEST_F(GameFixture, NameDialogsRefuseWhatOtherPlayersCouldNotBeShownAndSayWhy) {
  GoToScene(1);
  auto* notifications = gravelon::GameNotification::manage;
  auto& dialogs = notifications->entity().children();
  // Both actions append here, so one list shows whether a name got through, whichever dialog sent
  // it.
  std::vector<std::string> sent;
  gravelon::AccountDialogActions account{
      .updateDisplayName = [&](const std::string& name) { sent.push_back(name); }};
  gravelon::LobbyDialogActions lobby{
      .updateRoomName = [&](const std::string& name) { sent.push_back(name); }};
  gravelon::DialogActions::account = &account;
  gravelon::DialogActions::lobby = &lobby;

  struct Case {
    NotificationMode mode;
    const char* typed;
    const char* shown;  // "title: message" of the error; null: accepted
  };
  // The literals are split where a hex escape meets a letter or digit that could extend it: \x07
  // followed directly by "by" would take the b as another hex digit. The bytes C0 AF are an
  // overlong form, which UTF-8 forbids, so that case fails as encoding and not as a character.
  const Case cases[] = {
      {NotificationMode::inputText, "Rider12", nullptr},
      {NotificationMode::inputText, "Ri\x1b[31mder",
       "Display name: display name must not contain control characters (U+001B)"},
      {NotificationMode::inputText,
       "Rider\xe2\x80\xae"
       "21",
       "Display name: display name must not contain text direction characters (U+202E)"},
      {NotificationMode::inputText,
       "Ri\xef\xbb\xbf"
       "der",
       "Display name: display name must not contain invisible characters (U+FEFF)"},
      {NotificationMode::inputText,
       "Rid\xc0\xaf"
       "er",
       "Display name: display name is not valid UTF-8 text"},
      {NotificationMode::roomName, "Lobby1", nullptr},
      {NotificationMode::roomName,
       "Lob\x07"
       "by",
       "room name: room name must not contain control "
       "characters (U+0007)"},
      {NotificationMode::roomName,
       "Lo\xe2\x81\xa6"
       "bby",
       "room name: room name must not contain text direction characters (U+2066)"},
  };
  for (const Case& c : cases) {
    sent.clear();
    notifications->ShowNotification(c.mode, "title", "message");
    // The newest dialog is last in the list, so back() is the one just shown.
    auto* ui = dialogs.back()->Get<gravelon::NotificationUI>();
    ui->input->SubmitText(c.typed);
    if (c.mode == NotificationMode::inputText)
      ui->AcceptInputUsername(ui->input);
    else
      ui->AcceptInputRoomName(ui->input);
    Frames(1);
    // A refused name must reach no action at all; an accepted one arrives once and unchanged.
    EXPECT_EQ(sent, c.shown ? std::vector<std::string>{} : std::vector<std::string>{c.typed})
        << c.typed;
    if (c.shown) {
      EXPECT_EQ(gravelon::testing::LastDialog(), c.shown);
      // Only the error is left, so the input dialog has closed even though its name was refused.
      ASSERT_EQ(dialogs.size(), 1u) << c.typed;
      dialogs[0]->Get<gravelon::NotificationUI>()->CloseNotification();
      Frames(1);
    }
  }
  // The tables are locals of this test, so the static pointers are cleared before they go out of
  // scope.
  gravelon::DialogActions::account = nullptr;
  gravelon::DialogActions::lobby = nullptr;
}

// A value of 0.125 is exactly 12.5 percent, and halves to even gives 12 where rounding up would
// give 13.
TEST(PercentageShowValue, ShowsWholePercentsWithHalvesToEven) {
  engine::Engine engine;
  engine::Scenes::Register(0, "T", [](engine::Scene&) {});
  engine.Boot();
  auto& o = engine::Scenes::Active()->CreateRoot("Percent");
  auto& slider = o.Add<engine::Slider>();
  auto& text = o.Add<engine::Text>();
  auto& shower = o.Add<gravelon::PercentageShowValue>();
  shower.percentageSlider = &slider;
  for (auto [value, shown] :
       {std::pair{0.5f, "50%"}, {1.0f, "100%"}, {0.125f, "12%"}, {0.0f, "0%"}}) {
    // The slider is set silently, so the text can be checked against the explicit update call that
    // follows.
    slider.SetValueWithoutNotify(value);
    shower.textUpdate();
    EXPECT_EQ(text.text, shown);
  }
}

}  // namespace
