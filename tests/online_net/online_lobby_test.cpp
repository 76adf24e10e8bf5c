// The garage's online lobby against a real room service: connecting, the region label,
// the panels, and rooms created, listed and joined (the server checks passwords).
#include <regex>

#include "core/device_store.h"
#include "online_net/online_test_support.h"

namespace gravelon::online_test {
namespace {

using protocol::PropertyTable;

// A null pointer counts as inactive, so a missing panel fails an EXPECT_TRUE instead of crashing
// the test, while an EXPECT_FALSE passes on it.
bool Active(engine::Entity* o) { return o && o->activeInTree(); }

TEST_F(OnlineGameTest, TheRegionLabelShowsKnownCodesAndKeepsItsTextForOthers) {
  OnlineLobby& lobby = OpenGarage();
  // The order of the rows matters, because one lobby runs through them all and its label carries
  // over. "sa" has no label of its own, so it expects the JAPAN that the "jp" row left behind;
  // moved after "us" it would have to expect USA.
  const struct {
    const char* code;
    const char* label;
  } cases[] = {{"asia", "REGION : ASIA"}, {"in", "REGION : INDIA"}, {"eu", "REGION : EUROPE"},
               {"jp", "REGION : JAPAN"},  {"sa", "REGION : JAPAN"}, {"us", "REGION : USA"},
               {"", "REGION : USA"}};
  for (const auto& c : cases) {
    lobby.CurrentRegion(c.code);
    EXPECT_EQ(NetworkClient::Get().fixedRegion, c.code) << "any code becomes the region";
    EXPECT_EQ(lobby.currentRegionT->text, c.label) << c.code;
  }
}

TEST_F(OnlineGameTest, ConnectingWithoutSignInWarnsAndNeverStartsAConnection) {
  OnlineLobby& lobby = OpenGarage();
  // Signed out only once the garage is open, so the refusal comes from ConnectOnlineNetwork
  // itself.
  UserService::manage->UserSigned = false;
  lobby.ConnectOnlineNetwork();
  // Gives a connection started by mistake two frames to move the state on from PeerCreated.
  Frames(2);
  EXPECT_EQ(NetworkClient::Get().state(), ClientState::PeerCreated);
  EXPECT_EQ(LastDialog(), "SORRY: you must Signin first !");
}

TEST_F(OnlineGameTest, TheNicknameIsTheDisplayNameOrPlayerHashANumber) {
  OnlineLobby& lobby = OpenGarage("");
  lobby.ConnectOnlineNetwork();
  // Matches 0 to 9999 without leading zeros: Player#7 passes, Player#007 does not. No frame runs
  // before this check, so the nickname has to be set within ConnectOnlineNetwork itself.
  EXPECT_TRUE(
      std::regex_match(NetworkClient::Get().nickName, std::regex("Player#(0|[1-9][0-9]{0,3})")))
      << NetworkClient::Get().nickName;
  ASSERT_TRUE(RunUntil([&] { return Active(lobby.panels.lobby.root); }));
  EXPECT_TRUE(Active(lobby.ConectedPanel));
  EXPECT_FALSE(Active(lobby.DiscounctedPanel));
  // A name read later reaches the network nickname through the display-name event.
  UserService::manage->UserplayerName = "Rider12";
  UserService::displayNameChanged.Invoke("Rider12");
  EXPECT_EQ(NetworkClient::Get().nickName, "Rider12");
}

TEST_F(OnlineGameTest, APanelOutsideTheFourHidesEveryRootAndStillRefreshes) {
  OnlineLobby& lobby = OpenGarage();
  // A root is made visible first, since otherwise the check that all are hidden could pass without
  // the second call doing anything.
  lobby.SelectNetworkPanel(NetworkPanels::Settings);
  ASSERT_TRUE(Active(lobby.panels.settings.root));
  lobby.SelectNetworkPanel(static_cast<NetworkPanels>(7));
  for (engine::Entity* root : lobby.PanelsList) EXPECT_FALSE(root->active());
  EXPECT_TRUE(Active(lobby.DiscounctedPanel));
}

TEST_F(OnlineGameTest, EnteringTheLobbyOnTheRoomListKeepsTheRoomList) {
  OnlineLobby& lobby = OpenGarage();
  // The room list is opened before connecting, so the lobby entry arrives while that panel is
  // already showing.
  lobby.JoinRoom();
  lobby.ConnectOnlineNetwork();
  ASSERT_TRUE(RunUntil([&] { return NetworkClient::Get().InLobby(); }));
  Frames(1);
  EXPECT_EQ(lobby.currentPanel(), NetworkPanels::Join);
  EXPECT_TRUE(Active(lobby.panels.join.root));
}

TEST_F(OnlineGameTest, ALockedRainRoomIsListedRefusesAWrongPasswordAndJoinsWithTheRightOne) {
  auto& host = OtherPlayer("host");
  host.Send(protocol::CreateRoom{.name = "Rain",
                                 .maxPlayers = 5,
                                 .properties = {{"FreeStyle", std::string("FreeStyle")},
                                                {"Sunny", std::string("RAIN")},
                                                {"", std::string("pw")}},
                                 .listedKeys = {"FreeStyle", "Sunny", ""}});
  ASSERT_TRUE(host.WaitFor<protocol::RoomJoined>(2000));
  // The room is already in scene 2 when the garage's player joins, and the end of the test expects
  // that player to be taken there.
  host.Send(protocol::LoadScene{.sceneIndex = 2});

  OnlineLobby& lobby = OpenGarage();
  lobby.JoinRoom();
  lobby.ConnectOnlineNetwork();
  ASSERT_TRUE(RunUntil([&] { return lobby.roomListEntries.count("Rain") == 1; }));
  RoomListEntry& row = *lobby.roomListEntries.at("Rain");
  EXPECT_EQ(row.PlayersText->text, "1/5");
  EXPECT_EQ(row.WeatherText->text, "RAIN");
  EXPECT_TRUE(Active(row.locked));
  EXPECT_TRUE(Active(row.JoinButton));
  EXPECT_FALSE(Active(row.FullText));
  EXPECT_EQ(lobby.cachedRoomList.at("Rain").CustomProperties.Get<std::string>("")->size(), 6u)
      << "the lobby sees the lock, never the password";

  row.JoinRoom();
  EXPECT_EQ(LastDialog(), "room Password: please enter room password");
  // Differs from the room's password only in case, so this also holds the check to being
  // case-sensitive.
  AnswerPasswordDialog("PW");
  ASSERT_TRUE(
      RunUntil([] { return LastDialog() == "wrong password: please enter correct password"; }));
  EXPECT_FALSE(NetworkClient::Get().InRoom());
  EXPECT_EQ(lobby.currentPanel(), NetworkPanels::Join);
  EXPECT_EQ(lobby.addRoomPassword, "");

  // The row is looked up again because the list may have been rebuilt since the refusal, which
  // would leave `row` dangling.
  lobby.roomListEntries.at("Rain")->JoinRoom();
  AnswerPasswordDialog("pw");
  ASSERT_TRUE(RunUntil([] { return NetworkClient::Get().InRoom(); }));
  EXPECT_EQ(lobby.addRoomPassword, "pw") << "remembered for the next locked room";
  // The room's RAIN is stored on the device as weather index 3.
  EXPECT_EQ(DeviceStore::ReadInt("CurrentGameWeather", -1), 3);
  ASSERT_TRUE(RunUntil([] { return DeviceStore::ReadBool("StartingGameOnline"); }));
  EXPECT_TRUE(lobby.startingGame);
  // The host sees the joiner's appearance arrive.
  auto named = host.WaitFor<protocol::PlayerPropertiesChanged>(
      2000, [](const auto& m) { return m.properties.count("PlayerName") == 1; });
  ASSERT_TRUE(named);
  EXPECT_EQ(std::get<std::string>(named->properties.at("PlayerName")), "Rider12");
  ASSERT_TRUE(RunUntil([] { return engine::Scenes::Active()->buildIndex() == 2; }, 10));
}

TEST_F(OnlineGameTest, ASecondCreatePressWhileOneIsPendingIsIgnored) {
  OnlineLobby& lobby = OpenGarage();
  lobby.ConnectOnlineNetwork();
  ASSERT_TRUE(RunUntil([&] { return NetworkClient::Get().InLobby(); }));
  lobby.UpdateRoomName("Snowy");
  // The dropdowns are set by index: weather 4 is stored as 4, while choice 1 of the player limit
  // gives a room for 10.
  lobby.panels.settings.wheater->set_value(4);
  lobby.panels.settings.maxPlayersDrop->set_value(1);
  lobby.CreateRoom();
  // No frame runs between the two presses, so the first request is still unanswered when the
  // second comes.
  lobby.CreateRoom();
  EXPECT_TRUE(lobby.createPending());
  ASSERT_TRUE(RunUntil([] { return NetworkClient::Get().InRoom(); }));
  EXPECT_EQ(NetworkClient::Get().room()->maxPlayers, 10);
  EXPECT_EQ(DeviceStore::ReadInt("CurrentGameWeather", -1), 4);
  ASSERT_TRUE(RunUntil([] { return engine::Scenes::Active()->buildIndex() == 2; }, 10));
  // Checked only after the scene has loaded, which leaves time for the refusal that a second
  // request for the same name would bring.
  EXPECT_EQ(LastDialog().find("Room Name Already Exists"), std::string::npos);
}

TEST_F(OnlineGameTest, ChoosingTheDisconnectedPanelEndsInTheConnectionErrorAndAMenuReload) {
  OnlineLobby& lobby = OpenGarage();
  lobby.ConnectOnlineNetwork();
  ASSERT_TRUE(RunUntil([&] { return Active(lobby.panels.lobby.root); }));
  lobby.DisconnectedOnlineNetwork();
  // Leaving takes more than the call: the state is only Disconnecting at first, and the connected
  // panel stays until the connection has ended.
  EXPECT_EQ(NetworkClient::Get().state(), ClientState::Disconnecting);
  EXPECT_TRUE(Active(lobby.ConectedPanel)) << "still disconnecting";
  ASSERT_TRUE(RunUntil([] { return LastDialog() == "SORRY: Connection Error: ClientLeft"; }));
  lobby.roomName = "before";  // a fresh menu's lobby has no room name
  // The wait goes through OnlineLobby::manage because the reload replaces the object behind
  // `lobby`, and the pointer may be null in between.
  ASSERT_TRUE(
      RunUntil([] { return OnlineLobby::manage && OnlineLobby::manage->roomName.empty(); }, 3))
      << "the menu reloads";
}

}  // namespace
}  // namespace gravelon::online_test
