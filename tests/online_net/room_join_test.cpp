// Joining and creating rooms from the garage's lobby against a real room service: the
// remembered password, the weather each room hands its players, the size and weather
// drop-downs, a second start, and room-list events arriving in the middle of a join.
#include "core/device_store.h"
#include "online_net/rooms_test_support.h"

namespace gravelon::online_test {
namespace {

bool InRoom() { return NetworkClient::Get().InRoom(); }

TEST_F(RoomsTest, ARoomWithoutAPasswordIsJoinedWithoutAQuestion) {
  HostRoom("Free", "EVENING", "");
  OnlineLobby& lobby = RoomList({"Free"});
  lobby.roomListEntries.at("Free")->JoinRoom();
  Frames(1);
  EXPECT_TRUE(OpenDialogs().empty()) << LastDialog();
  ASSERT_TRUE(RunUntil(InRoom));
  EXPECT_EQ(NetworkClient::Get().room()->name, "Free");
  EXPECT_EQ(lobby.addRoomPassword, "") << "no password to remember";
  EXPECT_TRUE(InGameScene());
}

TEST_F(RoomsTest, ARememberedPasswordJoinsAnotherRoomWithItDirectly) {
  HostRoom("Same", "SNOW", "pw");
  OnlineLobby& lobby = RoomList({"Same"});
  lobby.UpdateAddRoomPassword("pw");  // typed right for an earlier room
  lobby.roomListEntries.at("Same")->JoinRoom();
  Frames(1);
  EXPECT_TRUE(OpenDialogs().empty()) << LastDialog();
  ASSERT_TRUE(RunUntil(InRoom));
  EXPECT_EQ(NetworkClient::Get().room()->name, "Same");
  EXPECT_TRUE(OpenDialogs().empty()) << LastDialog();
  EXPECT_TRUE(InGameScene());
}

TEST_F(RoomsTest, ARememberedPasswordThatDoesNotFitAsksForTheRightOne) {
  HostRoom("Other", "RAIN", "right");
  OnlineLobby& lobby = RoomList({"Other"});
  lobby.UpdateAddRoomPassword("pw");
  lobby.roomListEntries.at("Other")->JoinRoom();
  ASSERT_TRUE(RunUntil([] { return !OpenDialogs().empty(); }));
  EXPECT_EQ(OpenDialogs(), std::vector<std::string>{"room Password: please enter room password"})
      << "asked, without a wrong-password error for a password never typed here";
  EXPECT_FALSE(InRoom());
  AnswerPasswordDialog("right");
  ASSERT_TRUE(RunUntil(InRoom));
  EXPECT_EQ(lobby.addRoomPassword, "right") << "the newest right password is remembered";
  EXPECT_TRUE(InGameScene());
}

// Rooms of other weathers, and one without any, listed side by side: the one joined
// decides what the game scene reads.
class RoomWeatherTest : public RoomsTest,
                        public ::testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(RoomWeatherTest, JoiningARoomStoresItsWeatherIndex) {
  HostRoom("Snowy", "SNOW", "");
  HostRoom("Night", "NIGHT", "");
  HostRoom("Plain", std::nullopt, "");
  DeviceStore::WriteInt("CurrentGameWeather", 1);
  OnlineLobby& lobby = RoomList({"Snowy", "Night", "Plain"});
  const auto [room, weather] = GetParam();
  lobby.roomListEntries.at(room)->JoinRoom();
  ASSERT_TRUE(RunUntil(InRoom));
  EXPECT_EQ(NetworkClient::Get().room()->name, room);
  EXPECT_EQ(DeviceStore::ReadInt("CurrentGameWeather", -1), weather);
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomWeatherTest,
                         ::testing::Values(std::pair{"Snowy", 4}, std::pair{"Night", 2},
                                           std::pair{"Plain", 1}),
                         [](const auto& info) {
                           return std::string(info.param.first) + "_" +
                                  std::to_string(info.param.second);
                         });

// The settings' drop-downs as the room is created: maximum players 0..2 are 5/10/15 and
// anything else leaves it to the service (15); weather 0..4 names the room's weather and
// is stored, anything else leaves both out.
struct CreateCase {
  int sizeDrop, weatherDrop, maxPlayers;
  const char* sunny;  // null: no "Sunny"
  int stored;         // "CurrentGameWeather" afterwards (2 before)
};
class CreateDropsTest : public RoomsTest, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(CreateDropsTest, TheDropDownsSetTheRoomsSizeAndWeather) {
  const CreateCase c = GetParam();
  OnlineLobby& lobby = OpenGarage();
  lobby.ConnectOnlineNetwork();
  ASSERT_TRUE(RunUntil([] { return NetworkClient::Get().InLobby(); }));
  // The scene's lists are content; values past them are what is tested here.
  for (engine::Dropdown* drop :
       {lobby.panels.settings.maxPlayersDrop, lobby.panels.settings.wheater})
    while (drop->options.size() < 6) drop->options.push_back("more");
  lobby.panels.settings.maxPlayersDrop->set_value(c.sizeDrop);
  lobby.panels.settings.wheater->set_value(c.weatherDrop);
  ASSERT_EQ(lobby.panels.settings.wheater->value(), c.weatherDrop);
  DeviceStore::WriteInt("CurrentGameWeather", 2);
  lobby.UpdateRoomName("Drops");
  lobby.CreateRoom();
  ASSERT_TRUE(RunUntil(InRoom));
  const CurrentRoom& room = *NetworkClient::Get().room();
  EXPECT_EQ(room.maxPlayers, c.maxPlayers);
  const auto sunny = room.properties.find("Sunny");
  if (c.sunny) {
    ASSERT_NE(sunny, room.properties.end());
    EXPECT_EQ(sunny->second, protocol::PropertyValue(std::string(c.sunny)));
  } else {
    EXPECT_EQ(sunny, room.properties.end());
  }
  EXPECT_EQ(room.properties.at("FreeStyle"), protocol::PropertyValue(std::string("FreeStyle")));
  EXPECT_EQ(DeviceStore::ReadInt("CurrentGameWeather", -1), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Drops, CreateDropsTest,
                         ::testing::Values(CreateCase{0, 0, 5, "SUNNY", 0},
                                           CreateCase{1, 1, 10, "EVENING", 1},
                                           CreateCase{2, 3, 15, "RAIN", 3},
                                           CreateCase{3, 4, 15, "SNOW", 4},
                                           CreateCase{5, 5, 15, nullptr, 2}),
                         [](const auto& info) {
                           return "Size" + std::to_string(info.param.sizeDrop) + "_Weather" +
                                  std::to_string(info.param.weatherDrop);
                         });

TEST_F(RoomsTest, ASecondStartOnceTheLoadRunsOnlyPublishesTheLookAgain) {
  OnlineLobby& lobby = OpenGarage();
  int fades = 0;
  const auto fadeOut = lobby.menu.fadeOut;
  lobby.menu.fadeOut = [&] {
    ++fades;
    if (fadeOut) fadeOut();
  };
  lobby.ConnectOnlineNetwork();
  ASSERT_TRUE(RunUntil([] { return NetworkClient::Get().InLobby(); }));
  lobby.UpdateRoomName("Twice");
  lobby.CreateRoom();
  ASSERT_TRUE(RunUntil([&] { return lobby.startingGame; }));
  NetworkClient& client = NetworkClient::Get();
  const auto color = [&] {
    return client.room()->players.at(client.localActor()).properties.at("CurrentColor");
  };
  const protocol::PropertyValue first = color();
  lobby.CallLoadRace(true);  // the second tap
  EXPECT_NE(color(), first) << "a new colour is published";
  EXPECT_FALSE(lobby.isPlayerJoinRoom) << "still the creator's load";
  EXPECT_EQ(fades, 1);
  EXPECT_TRUE(InGameScene());
  EXPECT_EQ(fades, 1);
}

// Every room-list event rebuilds the rows; a join under way must not depend on its row.
TEST_F(RoomsTest, ListEventsDuringThePasswordQuestionAndTheLoadStillEndInTheGame) {
  HostRoom("Lock", "NIGHT", "pw");
  HostRoom("Next", "RAIN", "");
  OnlineLobby& lobby = RoomList({"Lock", "Next"});
  lobby.roomListEntries.at("Lock")->JoinRoom();
  ASSERT_EQ(LastDialog(), "room Password: please enter room password");
  const RoomListEntry* asked = lobby.roomListEntries.at("Lock");
  ListEvent("Next");
  Frames(1);  // the rebuilt list's old rows are gone
  EXPECT_NE(lobby.roomListEntries.at("Lock"), asked) << "the row asked for was rebuilt";
  AnswerPasswordDialog("pw");
  ASSERT_TRUE(RunUntil(InRoom));
  ASSERT_FALSE(lobby.startingGame) << "inside the half second before the load";
  const auto rows = lobby.roomListEntries;
  ListEvent("Next");
  EXPECT_EQ(lobby.roomListEntries, rows) << "the list stays once the join has started";
  // A tap on another row meanwhile changes nothing either.
  lobby.roomListEntries.at("Next")->JoinRoom();
  ASSERT_TRUE(InGameScene());
  EXPECT_EQ(NetworkClient::Get().room()->name, "Lock");
  EXPECT_EQ(DeviceStore::ReadInt("CurrentGameWeather", -1), 2);
}

}  // namespace
}  // namespace gravelon::online_test
