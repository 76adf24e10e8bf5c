// A link lost during an online game: under the give-up time the client reconnects and
// takes its seat back while the others see nothing but its copy holding still; past it,
// or against a restarted server, the game ends and the player is back in the garage
// with the lobby's "Connection Error: " warning. The timings are short here: a 1 s link
// timeout and an 8 s give-up on the client, a 1.5 s timeout and an 8 s grace on the server.
#include "engine/app.h"
#include "engine/object_path.h"
#include "engine/real_time_waits.h"
#include "engine/ui/graphic.h"
#include "gameplay/game_play_manager.h"
#include "gameplay/game_ui.h"
#include "online/online_vehicles.h"
#include "online_net/online_test_support.h"
#include "runner/embedded_server/embedded_server.h"

namespace gravelon::online_test {
namespace {

using namespace protocol;

constexpr int kServerPeerTimeoutMs = 1500;
constexpr int kServerSeatGraceMs = 8000;

class OnlineResumeTest : public OnlineGameTest {
 protected:
  runner::SessionOptions Options() const override {
    return {.seed = 1,
            .headless = true,
            .embeddedRoomPeerTimeoutMs = kServerPeerTimeoutMs,
            .embeddedRoomSeatGraceMs = kServerSeatGraceMs};
  }
  void SetUp() override {
    NetworkClient::linkTimeoutMs = 1000;
    NetworkClient::resumeGiveUpSeconds = 8;
    OnlineGameTest::SetUp();
  }
  void TearDown() override {
    OnlineGameTest::TearDown();
    NetworkClient::linkTimeoutMs = 5000;
    NetworkClient::resumeGiveUpSeconds = 20;
  }

  // The game in the room "Rain" with another player who has joined and spawned a vehicle.
  void PlayWithAnother() {
    PlayInNewRoom();
    // The arrival's chat line follows the vehicle's making: once it is back, the room has both.
    ASSERT_TRUE(Play([] { return ChatText().find("Joinde Room") != std::string::npos; }));
    other_ = &OtherPlayer("b");
    other_->Send(JoinRoom{.name = "Rain"});
    auto joined = other_->WaitFor<RoomJoined>(2000);
    ASSERT_TRUE(joined);
    ASSERT_EQ(joined->objects.size(), 1u);
    mine_ = joined->objects[0].objectId;
    other_->Send(
        InstantiateVehicle{.resourcePath = VehicleList::kStarterPath, .position = {20, 1, 0}});
    ASSERT_TRUE(other_->WaitFor<ObjectInstantiated>(2000));
    ASSERT_TRUE(Play([] { return OnlineVehicles::manage->remotes().size() == 1; }));
  }

  // Frames as RunUntil runs them, the other player's link served meanwhile (the server
  // drops a silent one quickly here), and every message it gets looked at.
  bool Play(const std::function<bool()>& done, float seconds = 5) {
    return RunUntil(
        [&] {
          if (other_) {
            other_->Pump(0);
            while (!other_->inbox().empty()) {
              Note(other_->inbox().front());
              other_->inbox().pop_front();
            }
          }
          return done();
        },
        seconds);
  }
  void Note(const ServerMessage& m) {
    if (const auto* left = std::get_if<PlayerLeft>(&m)) departures_.push_back(left->actor);
    if (const auto* states = std::get_if<VehicleStates>(&m))
      for (const auto& s : states->states)
        if (s.objectId == mine_) ++statesOfMine_;
  }
  static bool InScene(int index) { return engine::Scenes::Active()->buildIndex() == index; }

  server::rooms::ProtocolClient* other_ = nullptr;
  std::uint32_t mine_ = 0;
  std::vector<std::int32_t> departures_;
  int statesOfMine_ = 0;
};

TEST_F(OnlineResumeTest, ACutLongerThanTheLinkTimeoutKeepsTheSeatAndTheGameGoesOn) {
  ASSERT_NO_FATAL_FAILURE(PlayWithAnother());
  NetworkClient& client = NetworkClient::Get();
  const std::int32_t actor = client.localActor();
  VehicleProperties* vehicle = GamePlayManager::manage->InstantiatedVehicle;
  VehicleProperties* copy = OnlineVehicles::manage->remotes().begin()->second.get();
  ASSERT_TRUE(Play([&] { return statesOfMine_ > 0; })) << "the vehicle streams before the cut";

  client.SetLinkCut(true);
  // What the link carried as it went down may still land; from then on nothing does.
  Play([] { return false; }, 0.3f);
  statesOfMine_ = 0;
  bool reconnecting = false;
  Play(
      [&] {
        reconnecting = reconnecting || client.state() == ClientState::Reconnecting;
        return false;
      },
      3);
  EXPECT_TRUE(reconnecting) << "the link timed out and a new one is being made";
  EXPECT_FALSE(client.IsConnectedAndReady());
  EXPECT_EQ(statesOfMine_, 0) << "the others' copy of the cut vehicle holds still";
  client.SetLinkCut(false);

  ASSERT_TRUE(Play([&] { return client.IsConnectedAndReady(); }, 10))
      << ClientStateName(client.state());
  EXPECT_TRUE(InScene(2)) << "the game went on";
  EXPECT_EQ(client.localActor(), actor) << "in the same seat";
  EXPECT_EQ(GamePlayManager::manage->InstantiatedVehicle, vehicle) << "with the same vehicle";
  ASSERT_EQ(OnlineVehicles::manage->remotes().size(), 1u);
  EXPECT_EQ(OnlineVehicles::manage->remotes().begin()->second.get(), copy);
  ASSERT_TRUE(Play([&] { return statesOfMine_ > 0; })) << "the vehicle streams again";

  other_->Send(RemoteCall{.method = "SendChat", .arguments = {std::string("back again")}});
  ASSERT_TRUE(Play([] { return ChatText().find("back again") != std::string::npos; }))
      << ChatText();
  EXPECT_TRUE(departures_.empty()) << "the other player never saw it leave";
  EXPECT_EQ(ChatText().find("Left Room"), std::string::npos) << ChatText();
}

TEST_F(OnlineResumeTest, TheHudSaysReconnectingDuringTheCutAndNotOnceTheSeatIsBack) {
  ASSERT_NO_FATAL_FAILURE(PlayWithAnother());
  NetworkClient& client = NetworkClient::Get();
  engine::Entity* notice = engine::FindByPath("Canvas/HUD/Reconnecting");
  ASSERT_NE(notice, nullptr);
  auto shown = [notice] { return notice->activeInTree(); };
  Play([] { return false; }, 0.3f);
  EXPECT_FALSE(shown()) << "hidden while the link holds";

  client.SetLinkCut(true);
  ASSERT_TRUE(Play([&] { return client.state() == ClientState::Reconnecting; }));
  Play([] { return false; }, 0.1f);
  EXPECT_TRUE(shown()) << "shown while reconnecting";
  ASSERT_NE(notice->Get<engine::Text>(), nullptr);
  EXPECT_EQ(notice->Get<engine::Text>()->text, "RECONNECTING...");
  client.SetLinkCut(false);

  ASSERT_TRUE(Play([&] { return client.IsConnectedAndReady(); }, 10))
      << ClientStateName(client.state());
  Play([] { return false; }, 0.1f);
  EXPECT_FALSE(shown()) << "hidden again once the seat is back";
}

TEST_F(OnlineResumeTest, WhatChangedInTheRoomDuringTheCutIsCaughtUpOnResume) {
  ASSERT_NO_FATAL_FAILURE(PlayWithAnother());
  NetworkClient& client = NetworkClient::Get();
  client.SetLinkCut(true);
  ASSERT_TRUE(Play([&] { return client.state() == ClientState::Reconnecting; }));
  // Meanwhile the other player leaves, and a third comes with a vehicle of its own.
  other_->Send(LeaveRoom{});
  ASSERT_TRUE(other_->WaitFor<LeftRoom>(2000));
  auto& third = OtherPlayer("c");
  third.Send(SetPlayerProperties{.properties = {{"PlayerName", std::string("Third")}}});
  third.Send(JoinRoom{.name = "Rain"});
  ASSERT_TRUE(third.WaitFor<RoomJoined>(2000));
  third.Send(InstantiateVehicle{.resourcePath = VehicleList::kStarterPath, .position = {40, 1, 0}});
  auto made = third.WaitFor<ObjectInstantiated>(2000);
  ASSERT_TRUE(made);
  other_ = &third;
  client.SetLinkCut(false);

  ASSERT_TRUE(Play([&] { return client.IsConnectedAndReady(); }, 10));
  ASSERT_TRUE(Play([] {
    const auto& remotes = OnlineVehicles::manage->remotes();
    return remotes.size() == 1 && remotes.begin()->second.get() &&
           remotes.begin()->second->entity().name == "Third";
  })) << "the copy of the one who left is gone, the newcomer's is there";
  EXPECT_EQ(client.room()->players.size(), 2u);
  ASSERT_TRUE(Play([] { return ChatText().find("Left Room") != std::string::npos; }));
  const std::string text = ChatText();
  EXPECT_EQ(text.find("Left Room"), text.rfind("Left Room")) << text;
}

TEST_F(OnlineResumeTest, ACutPastTheGiveUpFreesTheSeatOnceAndSendsThePlayerToTheGarage) {
  ASSERT_NO_FATAL_FAILURE(PlayWithAnother());
  NetworkClient& client = NetworkClient::Get();
  const std::int32_t actor = client.localActor();
  client.SetLinkCut(true);
  ASSERT_TRUE(Play([] { return InScene(1); }, 20));
  EXPECT_EQ(client.state(), ClientState::Disconnected);
  ASSERT_TRUE(Play([] { return LastDialog() == "SORRY: Connection Error: Timeout"; }))
      << LastDialog();
  {
    // The service frees the seat at the end of its grace, on its own clock: the game, back
    // in the garage, waits on nothing, so the test holds the frames to the wall clock.
    engine::RealTimeWait grace;
    ASSERT_TRUE(Play([&] { return !departures_.empty(); }, 5));
    Play([] { return false; }, 0.5f);
  }
  EXPECT_EQ(departures_, std::vector<std::int32_t>{actor}) << "one departure, of the cut player";
  client.SetLinkCut(false);
}

// The lobby's load waits for the room's scene: a cut during that wait keeps waiting, and
// the scene the host loaded meanwhile (whose announcement the cut swallowed) is loaded
// once the seat is back.
TEST_F(OnlineResumeTest, ALoadWaitingForTheRoomsSceneThroughACutLoadsItOnceTheSeatIsBack) {
  auto& host = OtherPlayer("host");
  host.Send(CreateRoom{.name = "Wait", .maxPlayers = 5});
  ASSERT_TRUE(host.WaitFor<RoomJoined>(2000));
  other_ = &host;
  NetworkClient& client = Connected();
  client.automaticallySyncScene = true;
  client.JoinRoom("Wait", "");
  ASSERT_TRUE(Play([&] { return client.InRoom(); }));
  client.AwaitRoomScene();
  ASSERT_EQ(client.phase(), ClientPhase::AwaitingRoomScene) << "the room has no scene yet";

  client.SetLinkCut(true);
  ASSERT_TRUE(Play([&] { return client.state() == ClientState::Reconnecting; }));
  host.Send(LoadScene{.sceneIndex = 2});
  ASSERT_TRUE(host.WaitFor<SceneLoaded>(2000));
  EXPECT_EQ(client.levelLoading(), nullptr);
  client.SetLinkCut(false);

  ASSERT_TRUE(Play([&] { return client.IsConnectedAndReady(); }, 10))
      << ClientStateName(client.state());
  ASSERT_TRUE(Play([&] { return client.room() && client.room()->sceneIndex == 2; }));
  EXPECT_NE(client.levelLoading(), nullptr) << "the waiting load goes on";
  EXPECT_EQ(client.phase(), ClientPhase::Connected);
}

TEST_F(OnlineResumeTest, ALinkLostInTheLobbyIsADisconnectionAtOnce) {
  NetworkClient& client = Connected();
  client.JoinLobby();
  ASSERT_TRUE(RunUntil([&] { return client.InLobby(); }));
  std::vector<DisconnectCause> causes;
  client.disconnected.AddListener([&](DisconnectCause cause) { causes.push_back(cause); });
  client.SetLinkCut(true);
  bool reconnecting = false;
  ASSERT_TRUE(Play([&] {
    reconnecting = reconnecting || client.state() == ClientState::Reconnecting;
    return !causes.empty();
  }));
  EXPECT_FALSE(reconnecting) << "no seat to take back";
  EXPECT_EQ(causes, std::vector<DisconnectCause>{DisconnectCause::kTimeout});
  EXPECT_EQ(client.state(), ClientState::Disconnected);
  client.SetLinkCut(false);
}

TEST_F(OnlineResumeTest, GoingBackToTheGarageWhileReconnectingEndsTheGameQuietly) {
  PlayInNewRoom();
  NetworkClient& client = NetworkClient::Get();
  client.SetLinkCut(true);
  ASSERT_TRUE(Play([&] { return client.state() == ClientState::Reconnecting; }));
  std::vector<DisconnectCause> causes;
  client.disconnected.AddListener([&](DisconnectCause cause) { causes.push_back(cause); });
  ASSERT_NE(GameUI::manage, nullptr);
  GameUI::manage->ReturnMainMenu();
  ASSERT_TRUE(Play([] { return InScene(1); }, 10));
  EXPECT_EQ(client.state(), ClientState::Disconnected);
  EXPECT_EQ(causes, std::vector<DisconnectCause>{DisconnectCause::kClientLeft});
  Frames(10);
  EXPECT_EQ(LastDialog().find("Connection Error"), std::string::npos) << LastDialog();
  client.SetLinkCut(false);
}

TEST_F(OnlineResumeTest, AServerRestartedDuringACutSendsThePlayerToTheGarageOnceItIsReached) {
  NetworkClient::resumeGiveUpSeconds = 60;
  PlayInNewRoom();
  NetworkClient& client = NetworkClient::Get();
  client.SetLinkCut(true);
  ASSERT_TRUE(Play([&] { return client.state() == ClientState::Reconnecting; }));
  // The same accounts (their data folder) come back with a new run of the rooms.
  // The accounts client goes first, so the server need not wait out its kept-alive link.
  const AccountServerSettings settings = AccountServer::settings();
  const runner::EmbeddedServerOptions embedded{.headless = true,
                                               .dataDir = engine::App::dataFolder(),
                                               .roomPeerTimeoutMs = kServerPeerTimeoutMs,
                                               .roomSeatGraceMs = kServerSeatGraceMs};
  AccountServer::Configure(settings, [embedded] { return runner::EmbeddedServer::Find(embedded); });
  runner::EmbeddedServer::Stop();
  client.SetLinkCut(false);
  // Well before the give-up time: the new run knows no seat, and says so.
  ASSERT_TRUE(Play([] { return InScene(1); }, 30)) << ClientStateName(client.state());
  EXPECT_EQ(client.state(), ClientState::Disconnected);
  ASSERT_TRUE(Play([] { return LastDialog() == "SORRY: Connection Error: SeatLost"; }))
      << LastDialog();
}

}  // namespace
}  // namespace gravelon::online_test
