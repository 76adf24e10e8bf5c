// The lobby's room list against a real room service: what each row shows, which rows
// offer a join, the rooms that leave the list, the rows shown of a long list, and the
// room name's length rule.
#include "engine/input.h"
#include "engine/object_path.h"
#include "engine/render/renderer.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"
#include "online_net/rooms_test_support.h"

namespace gravelon::online_test {
namespace {

TEST_F(RoomsTest, ARowShowsTheLockOnlyForAPasswordAndKeepsTheTemplatesTextForNoWeather) {
  HostRoom("Open", "SNOW", "");
  HostRoom("Plain", std::nullopt, "pw");
  OnlineLobby& lobby = RoomList({"Open", "Plain"});
  // The lookups below use `at`, which throws on a name that has no row, so the count is asserted
  // first.
  ASSERT_EQ(lobby.roomListEntries.size(), 2u);
  // What a row says before it is filled in.
  engine::Entity& blank = lobby.panels.join.roomInfo->Spawn();
  // The rows in the list are already filled in, so the untouched text is read from a freshly
  // spawned row, which is destroyed again straight after.
  const std::string templateWeather = blank.Get<RoomListEntry>()->WeatherText->text;
  engine::Destroy(&blank);

  const RoomListEntry& open = *lobby.roomListEntries.at("Open");
  EXPECT_EQ(open.WeatherText->text, "SNOW");
  EXPECT_FALSE(Active(open.locked));
  EXPECT_EQ(open.PlayersText->text, "1/5");
  const RoomListEntry& plain = *lobby.roomListEntries.at("Plain");
  EXPECT_EQ(plain.WeatherText->text, templateWeather);
  EXPECT_TRUE(Active(plain.locked));
}

TEST_F(RoomsTest, OnlyAnOpenRoomWithASeatLeftOffersTheJoinButton) {
  HostRoom("Seat", "RAIN", "");
  OnlineLobby& lobby = RoomList({"Seat"});
  RoomListEntry& row = *lobby.roomListEntries.at("Seat");
  // The room seats five, so 4 players leave a seat, while 5 and 6 both count as full. Being closed
  // wins over being full: the last case has no seat left and still reads RUNNING. A null `shown`
  // skips the text check, as the label is hidden then.
  const struct {
    const char* name;
    bool open;
    int players;
    bool joinable;
    const char* shown;
  } cases[] = {
      {"a seat left", true, 4, true, nullptr},         {"full", true, 5, false, "FULL"},
      {"over full", true, 6, false, "FULL"},           {"closed", false, 1, false, "RUNNING"},
      {"closed and full", false, 5, false, "RUNNING"},
  };
  for (const auto& c : cases) {
    // Works on a copy of the row's own info, so everything but the two fields under test stays as
    // the service sent it. One row takes the cases in turn, so each must also replace what the
    // previous one left.
    RoomInfo info = row.info();
    info.IsOpen = c.open;
    info.PlayerCount = c.players;
    row.GetInfo(&info);
    EXPECT_EQ(Active(row.JoinButton), c.joinable) << c.name;
    EXPECT_EQ(Active(row.FullText), !c.joinable) << c.name;
    if (c.shown) EXPECT_EQ(row.FullText->FindInChildren<engine::Text>()->text, c.shown) << c.name;
  }
}

TEST_F(RoomsTest, RoomsThatCloseHideOrGoLeaveTheListAtTheNextListEvent) {
  auto& closing = HostRoom("Shut", "RAIN", "");
  auto& leaving = HostRoom("Gone", "NIGHT", "");
  HostRoom("Hide", "SUNNY", "");
  HostRoom("Kept", "SNOW", "");
  OnlineLobby& lobby = RoomList({"Shut", "Gone", "Hide", "Kept"});

  closing.Send(protocol::SetRoomOpen{.open = false});
  // The change travels from the host's client through the service, so frames must run until it
  // arrives. The row is looked up by name each time because list events rebuild the rows.
  ASSERT_TRUE(RunUntil([&] { return !lobby.roomListEntries.count("Shut"); }));
  EXPECT_FALSE(lobby.cachedRoomList.count("Shut"));

  leaving.Send(protocol::LeaveRoom{});
  ASSERT_TRUE(RunUntil([&] { return !lobby.roomListEntries.count("Gone"); }));
  EXPECT_FALSE(lobby.cachedRoomList.count("Gone"));

  // The service has no way to hide a room once made; the lobby still drops one it is
  // told is hidden, or removed.
  ListEvent("Hide", true, false);
  // `ListEvent` takes effect before it returns: no frames are needed before looking.
  EXPECT_FALSE(lobby.roomListEntries.count("Hide"));
  EXPECT_FALSE(lobby.cachedRoomList.count("Hide"));
  // "Kept" is the last of the four, so empty maps also show that none of the earlier three came
  // back.
  ListEvent("Kept", true, true, true);
  EXPECT_TRUE(lobby.roomListEntries.empty());
  EXPECT_TRUE(lobby.cachedRoomList.empty());
}

TEST_F(RoomsTest, ALongListShowsNineRowsInItsPanelAndScrollsByTheArrowsAndTheWheel) {
  HostRoom("Room00", "SUNNY", "");
  OnlineLobby& lobby = RoomList({"Room00"});
  // Only Room00 is really hosted; the other eleven exist as list events. The padding to two digits
  // makes the order by name match the order by number, where "Room10" would otherwise sort before
  // "Room2".
  for (int i = 1; i < 12; ++i)
    ListEvent("Room" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  Frames(1);
  ASSERT_EQ(lobby.roomListEntries.size(), 12u);
  const glm::vec2 screen(engine::Display::width, engine::Display::height);
  const engine::UiRect panel = *engine::ScreenRectOf(*lobby.panels.join.root, screen);
  // Lists the visible rows by number, dropping the "Room" prefix, and checks on the way that each
  // lies within the panel's height. It walks the entries afresh on each call, so it holds after a
  // rebuild.
  auto shown = [&] {
    std::string names;
    for (const auto& [name, entry] : lobby.roomListEntries) {
      if (!entry->entity().activeInTree()) continue;
      const engine::UiRect r = *engine::ScreenRectOf(entry->entity(), screen);
      EXPECT_TRUE(r.min.y >= panel.min.y && r.max.y <= panel.max.y) << name;
      names += name.substr(4) + " ";
    }
    return names;
  };
  auto button = [](const char* name) {
    return engine::FindByPath(std::string("Canvas/Panels/Race/Join/") + name);
  };
  EXPECT_EQ(shown(), "00 01 02 03 04 05 06 07 08 ");
  EXPECT_FALSE(button("Up")->activeInTree());
  ASSERT_TRUE(button("Down")->activeInTree());
  // Twelve rows with nine shown put the furthest start at row 3, so the fourth and fifth presses
  // must change nothing.
  for (int i = 0; i < 5; ++i) {  // past the end: it stops at the last row
    button("Down")->Get<engine::Button>()->Press();
    Frames(1);
  }
  EXPECT_EQ(shown(), "03 04 05 06 07 08 09 10 11 ");
  EXPECT_FALSE(button("Down")->activeInTree());
  EXPECT_TRUE(button("Up")->activeInTree());
  // The wheel turned up over the list shows one row more of the top; elsewhere nothing.
  const engine::UiRect list =
      *engine::ScreenRectOf(*engine::FindByPath("Canvas/Panels/Race/Join/InfoList"), screen);
  // Just inside the panel's left edge and level with the list's middle: over the panel, but beside
  // the list.
  engine::Input::SetMousePosition({panel.min.x + 2, list.center().y});
  engine::Input::AddScroll({0, 1});
  Frames(1);
  EXPECT_EQ(shown(), "03 04 05 06 07 08 09 10 11 ");
  engine::Input::SetMousePosition(list.center());
  engine::Input::AddScroll({0, 1});
  Frames(1);
  EXPECT_EQ(shown(), "02 03 04 05 06 07 08 09 10 ");
  // A room gone leaves no gap.
  ListEvent("Room05", true, true, true);
  Frames(1);
  EXPECT_EQ(shown(), "02 03 04 06 07 08 09 10 11 ");
}

TEST_F(RoomsTest, ARoomNameOfFourToTenCharactersIsTakenAndOthersAreRefused) {
  OnlineLobby& lobby = OpenGarage();
  lobby.RoomSettings();
  // Lengths 3, 4, 10 and 11 sit on either side of both limits.
  const struct {
    const char* typed;
    bool taken;
  } cases[] = {{"abc", false}, {"abcd", true}, {"abcdefghij", true}, {"abcdefghijk", false}};
  for (const auto& c : cases) {
    // A known name before each case: a refusal must leave exactly this, not the name accepted in
    // the case before.
    lobby.UpdateRoomName("Before");
    lobby.ChangeRoomName();
    Frames(1);
    ASSERT_EQ(LastDialog(), "room Name: Change room name ?");
    auto dialogs = GameNotification::manage->entity().FindAllInChildren<NotificationUI>();
    NotificationUI* ui = dialogs.back();
    ui->input->SubmitText(c.typed);
    ui->AcceptInputRoomName(ui->input);
    Frames(1);
    EXPECT_EQ(lobby.roomName, c.taken ? c.typed : "Before") << c.typed;
    EXPECT_EQ(lobby.panels.settings.roomName->text, c.taken ? c.typed : "Before") << c.typed;
    const auto open = OpenDialogs();
    if (c.taken) {
      EXPECT_TRUE(open.empty()) << c.typed << ": " << LastDialog();
    } else {
      EXPECT_EQ(LastDialog(), "room name: room name must be more than 3 and less 10 words")
          << c.typed;
      EXPECT_EQ(open.size(), 1u) << c.typed << ": the name dialog closed";
    }
    // A refusal leaves its error dialog open. Without this clearing, the one from "abc" would
    // still be there when "abcd" expects no dialog at all.
    for (NotificationUI* dialog :
         GameNotification::manage->entity().FindAllInChildren<NotificationUI>())
      engine::Destroy(&dialog->entity());
    Frames(1);
  }
}

}  // namespace
}  // namespace gravelon::online_test
