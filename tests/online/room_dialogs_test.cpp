// The core's dialogs that ask for a room's name and its password, as the online lobby
// binds them in the garage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dialog_actions.h"
#include "core/game_notification.h"
#include "core/notification_ui.h"
#include "engine/object_path.h"
#include "engine/scene.h"
#include "online/online_lobby.h"
#include "support/headless_game.h"

namespace {

using gravelon::NotificationMode;

class RoomDialogsTest : public gravelon::testing::HeadlessGameTest {
 protected:
  RoomDialogsTest() : HeadlessGameTest("gravelon-room-dialogs", 1.0f / 60) {}
};

TEST_F(RoomDialogsTest, NameRulesCountUtf16UnitsAndTheJoinPasswordGoesToTheServerAsTyped) {
  engine::Scenes::Load(1);
  Frames(1);
  auto* notifications = gravelon::GameNotification::manage;
  auto& lobby = engine::FindByPath("Canvas")->Add<gravelon::OnlineLobby>();
  auto& dialogs = notifications->entity().children();

  struct Case {
    const char* name;
    bool accepted;
  };
  const Case cases[] = {{"abc", false},
                        {"abcd", true},
                        {"abcdefghij", true},
                        {"abcdefghijk", false},
                        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", true},
                        {"\xC3\xA9\xC3\xA9\xC3\xA9", false}};
  for (const Case& c : cases) {
    lobby.roomName.clear();
    notifications->ShowNotification(NotificationMode::roomName, "room Name", "Change room name ?");
    auto* ui = dialogs.back()->Get<gravelon::NotificationUI>();
    ui->input->SubmitText(c.name);
    ui->AcceptInputRoomName(ui->input);
    Frames(1);
    EXPECT_EQ(lobby.roomName, c.accepted ? c.name : "") << c.name;
    ASSERT_EQ(dialogs.size(), c.accepted ? 0u : 1u) << c.name;  // the error stays alone
    if (!c.accepted) {
      auto* error = dialogs[0]->Get<gravelon::NotificationUI>();
      EXPECT_EQ(error->title->text, "room name");
      EXPECT_EQ(error->massage->text, "room name must be more than 3 and less 10 words");
      error->CloseNotification();
      Frames(1);
    }
  }

  // The join password is the room service's to check: the dialog hands the text over
  // exactly as typed, and shows no verdict of its own.
  std::vector<std::string> typed;
  gravelon::LobbyDialogActions joining{
      .joinWithPassword = [&](const std::string& password) { typed.push_back(password); }};
  gravelon::DialogActions::lobby = &joining;
  notifications->ShowNotification(NotificationMode::addRoomPassword, "room Password", "");
  auto* ui = dialogs.back()->Get<gravelon::NotificationUI>();
  ui->input->SubmitText("secret");
  ui->AcceptInputAddRoomPassword(ui->input);
  Frames(1);
  EXPECT_EQ(typed, std::vector<std::string>{"secret"});
  EXPECT_EQ(lobby.addRoomPassword, "");
  EXPECT_EQ(dialogs.size(), 0u);
  gravelon::DialogActions::lobby = nullptr;
}

}  // namespace
