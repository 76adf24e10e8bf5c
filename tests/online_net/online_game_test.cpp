// The online game scene against a real room service: the local vehicle spawned over the
// network, another player's copy following its states, the room chat and player list,
// and the way back to the garage.
#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "core/device_store.h"
#include "core/profile_store.h"
#include "engine/log.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/bike_animation.h"
#include "gameplay/game_play_manager.h"
#include "gameplay/game_ui.h"
#include "online/online_vehicles.h"
#include "online/room_chat.h"
#include "online/vehicle_look.h"
#include "online_net/online_test_support.h"
#include "platform/painting/paintable.h"
#include "platform/painting/png_codec.h"
#include "platform/vehicle/tyre_smoke.h"
#include "runner/embedded_server/embedded_server.h"
#include "vehicles/customized_character.h"

namespace gravelon::online_test {
namespace {

using namespace protocol;

using OnlineSceneTest = OnlineGameTest;

constexpr const char* kNoVehicleNotice = "SORRY: your vehicle could not join the room";

VehicleState At(float x, float z) {
  VehicleState s;
  s.position = {x, 1, z};
  return s;
}

TEST_F(OnlineSceneTest, TwoPlayersSeeEachOthersVehiclesAndChatWithMarkupShownAsText) {
  VehicleProperties& mine = PlayInNewRoom();
  EXPECT_EQ(mine.entity().name, "Rider12");
  EXPECT_TRUE(mine.controller && mine.controller->canControl);
  EXPECT_EQ(DeviceStore::ReadInt("CurrentGameWeather", -1), 3);
  EXPECT_TRUE(RunUntil([] {
    return ChatText().find(">(YOU)</color>: Joinde Room\n") != std::string::npos;
  })) << ChatText();

  auto& other = OtherPlayer("b");
  other.Send(SetPlayerProperties{
      .properties = {{"PlayerName", std::string("Other")}, {"CurrentColor", Vec3{1, 0, 0}}}});
  other.Send(JoinRoom{.name = "Rain"});
  auto joined = other.WaitFor<RoomJoined>(2000);
  ASSERT_TRUE(joined);
  ASSERT_EQ(joined->objects.size(), 1u) << "the game's vehicle is in the room";
  EXPECT_EQ(joined->objects[0].resourcePath, VehicleList::kStarterPath);

  other.Send(InstantiateVehicle{.resourcePath = VehicleList::kStarterPath, .position = {20, 1, 0}});
  auto made = other.WaitFor<ObjectInstantiated>(2000);
  ASSERT_TRUE(made);
  ASSERT_TRUE(RunUntil([] { return OnlineVehicles::manage->remotes().size() == 1; }));
  VehicleProperties* copy = OnlineVehicles::manage->remotes().begin()->second.get();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->entity().name, "Other");
  EXPECT_TRUE(copy->controller->isNetworkCopy);
  EXPECT_FALSE(copy->controller->canControl);
  ASSERT_NE(copy->Get<engine::Rigidbody>(), nullptr);
  EXPECT_TRUE(copy->Get<engine::Rigidbody>()->isKinematic());

  // The owner drives along +x: the copy follows, a little behind.
  for (int i = 0; i < 10; ++i) {
    other.Send(SendVehicleState{.objectId = made->object.objectId, .state = At(20 + i, 0)});
    RunUntil([] { return false; }, 0.05f);
  }
  ASSERT_TRUE(RunUntil([&] { return copy->transform().position().x > 25; }, 2));

  // Rolling forward, steering right, lights on, braking and smoking: the copy shows it all.
  VehicleState look = At(30, 0);
  look.velocity = {0, 0, 10};
  WriteLook({.steerDegrees = 20, .headLights = true, .braking = true, .tyreSmoke = true}, look);
  const float spunBefore = copy->controller->wheels.back().spinAngle();
  for (int i = 0; i < 6; ++i) {
    other.Send(SendVehicleState{.objectId = made->object.objectId, .state = look});
    RunUntil([] { return false; }, 0.05f);
  }
  auto* smoke = copy->entity().FindInChildren<platform::TyreSmoke>();
  ASSERT_NE(smoke, nullptr);
  ASSERT_TRUE(RunUntil([&] { return copy->controller->tyreSmoke && smoke->smoking(); }, 2));
  EXPECT_TRUE(copy->controller->lowBeamHeadLightsOn());
  EXPECT_GT(copy->controller->drive.brakeInput, 0.5f);
  EXPECT_NE(copy->controller->wheels.back().spinAngle(), spunBefore) << "the wheels roll";
  const auto& front = copy->controller->wheels.front();
  ASSERT_TRUE(front.canSteer && front.collider);
  EXPECT_NEAR(glm::degrees(glm::angle(front.collider->transform().localRotation)), 20, 0.5f);

  other.Send(RemoteCall{.method = "SendChat", .arguments = {std::string("<size=99>big")}});
  ASSERT_TRUE(RunUntil([] { return ChatText().find("big") != std::string::npos; }));
  EXPECT_NE(ChatText().find("<color=#FF0000>Player</color>: <\u200Bsize=99>big\n"),
            std::string::npos)
      << ChatText();

  RoomChat::manage->UpdatePlayerList();
  Frames(1);
  std::vector<std::string> names;
  for (const auto& item : RoomChat::manage->playersList->entity().children())
    if (auto* label = item->FindInChildren<engine::Text>()) names.push_back(label->text);
  EXPECT_EQ(names, (std::vector<std::string>{"(You)Rider12", "Player"}));

  other.Send(LeaveRoom{});
  ASSERT_TRUE(RunUntil([] { return ChatText().find("Left Room") != std::string::npos; }));
  Frames(10);
  const std::string text = ChatText();
  EXPECT_EQ(text.find("Left Room"), text.rfind("Left Room")) << "one line per departure";
  EXPECT_TRUE(OnlineVehicles::manage->remotes().empty()) << "its vehicle went with it";
}

// The owner's bike as its copy shows it: the rider in the owner's trick (the copy hears
// no wheelie input and no tilt), the wheels rolling at the speed the copy moves, and the
// lamps, the steer and the trick following each change of the owner's.
TEST_F(OnlineSceneTest, AnotherPlayersBikeShowsItsRidersTrickAndFollowsItsLampsAndWheels) {
  PlayInNewRoom();
  auto& other = OtherPlayer("b");
  other.Send(SetPlayerProperties{.properties = {{"PlayerName", std::string("Biker")}}});
  other.Send(JoinRoom{.name = "Rain"});
  ASSERT_TRUE(other.WaitFor<RoomJoined>(2000));
  const std::string bikePath = "Vehicles/Motorbikes/scooter/1";
  other.Send(InstantiateVehicle{.resourcePath = bikePath, .position = {20, 1, 0}});
  // Its own bike's, not the car of this player's that the room may still be announcing.
  auto made = other.WaitFor<ObjectInstantiated>(
      2000, [&](const ObjectInstantiated& o) { return o.object.resourcePath == bikePath; });
  ASSERT_TRUE(made);
  ASSERT_TRUE(RunUntil([] { return OnlineVehicles::manage->remotes().size() == 1; }));
  VehicleProperties* copy = OnlineVehicles::manage->remotes().begin()->second.get();
  ASSERT_NE(copy, nullptr);
  platform::VehicleController& bike = *copy->controller;
  ASSERT_EQ(bike.vehicleType, platform::VehicleType::Motorcycle);
  auto* rider = copy->entity().FindInChildren<BikeAnimation>(true);
  ASSERT_NE(rider, nullptr);
  ASSERT_GT(rider->IKPoints.BSP->ridePoints.size(), 7u);

  const struct {
    VehicleLook look;
    int trick;
    float speed;  // m/s along the nose
  } steps[] = {
      {{.steerDegrees = 15, .headLights = true, .braking = true}, 7, 12},
      {{.steerDegrees = -10, .headLights = false, .braking = false}, 0, 6},
  };
  // The owner sends `state` 20 times a second for `seconds`, hearing the server as a
  // client does (so that its link keeps carrying what it sends).
  auto hold = [&](const VehicleState& state, float seconds) {
    for (float t = 0; t < seconds; t += 0.05f) {
      other.Send(SendVehicleState{.objectId = made->object.objectId, .state = state});
      RunUntil([] { return false; }, 0.05f);
      other.Pump(0);
    }
  };
  auto& rear = bike.wheels.back();
  // What one frame of 1/60 s rolls the rear wheel by, in degrees.
  auto rollOfOneFrame = [&] {
    const float before = rear.spinAngle();
    Frames(1);
    return std::fmod(rear.spinAngle() - before + 360.0f, 360.0f);
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.trick);
    VehicleState state = At(30, 0);
    state.velocity = {0, 0, step.speed};  // the copy faces +z, as it was placed
    state.trick = step.trick;
    WriteLook(step.look, state);
    hold(state, 1);  // the rider's points settle on the trick's set meanwhile
    EXPECT_EQ(rider->wheelieRandom, step.trick) << "heard " << bike.drive.trickIndex;
    const auto& set = rider->IKPoints.BSP->ridePoints[step.trick];
    EXPECT_LT(glm::distance(rider->IKPoints.SpinePoint->transform().position(),
                            set.spine->transform().position()),
              0.05f);
    EXPECT_EQ(bike.lowBeamHeadLightsOn(), step.look.headLights);
    for (const auto& lamp : bike.brakeLightRenderers) {
      ASSERT_TRUE(lamp);
      const engine::Color glow = lamp->material()->GetColor("_EmissionColor");
      const engine::Color full = bike.brakeLightsColor();
      const float share = full.r + full.g + full.b > 0
                              ? (glow.r + glow.g + glow.b) / (full.r + full.g + full.b)
                              : 0;
      EXPECT_NEAR(share, step.look.braking ? 1.0f : 0.25f, 0.01f);
    }
    for (const auto& wheel : bike.wheels)
      if (wheel.canSteer && wheel.collider) {
        const glm::quat turn = wheel.collider->transform().localRotation;
        EXPECT_NEAR(glm::degrees(2 * std::atan2(turn.y, turn.w)), step.look.steerDegrees, 0.5f);
      }
    // Each wheel rolls by the distance moved over its radius.
    EXPECT_NEAR(rollOfOneFrame(), glm::degrees(step.speed / 60 / rear.baseRadius()), 0.5f);
  }
  // The owner's states stop: the copy comes to rest, and so do its wheels.
  RunUntil([] { return false; }, 0.6f);
  EXPECT_NEAR(rollOfOneFrame(), 0, 1e-4f);
}

TEST_F(OnlineSceneTest, EachSeesTheOthersLookAndTheFirstToLeaveLeavesTheOtherInTheRoom) {
  VehicleProperties& mine = PlayInNewRoom();
  auto& other = OtherPlayer("b");
  // A 2x2 decal, a blue body, a plate of its own and the second hat.
  const std::vector<std::uint8_t> red = {255, 0, 0, 255, 255, 0, 0, 255,
                                         255, 0, 0, 255, 255, 0, 0, 255};
  other.Send(SetPlayerProperties{
      .properties = {{"PlayerName", std::string("Other")},
                     {"bodyColor", Vec3{0, 0.5f, 1}},
                     {"plate", std::string("ZX-81")},
                     {"currentHat", std::int32_t{1}},
                     {"BodyDecale", platform::painting::EncodePng(2, 2, red)}}});
  other.Send(JoinRoom{.name = "Rain"});
  auto joined = other.WaitFor<RoomJoined>(2000);
  ASSERT_TRUE(joined);

  // What the other player hears of this one: the look its copy is dressed in.
  const PlayerInfo* host = nullptr;
  for (const auto& p : joined->players)
    if (p.actor == NetworkClient::Get().localActor()) host = &p;
  ASSERT_NE(host, nullptr);
  auto property = [&](const char* key) {
    auto it = host->properties.find(key);
    return it == host->properties.end() ? PropertyValue{} : it->second;
  };
  EXPECT_EQ(property("bodyColor"),
            PropertyValue(Vec3{mine.bodyColor.r, mine.bodyColor.g, mine.bodyColor.b}));
  // The plate is published from the garage's copy of the vehicle, as the profile has it.
  ASSERT_TRUE(host->properties.count("plate"));
  EXPECT_TRUE(std::holds_alternative<std::string>(host->properties.at("plate")));
  const auto* myRider = mine.entity().FindInChildren<CustomizedCharacter>(true);
  ASSERT_NE(myRider, nullptr);
  EXPECT_EQ(property("currentHat"), PropertyValue(std::int32_t{myRider->Hat}));

  // And this player sees the other's copy as the other published it.
  other.Send(InstantiateVehicle{.resourcePath = VehicleList::kStarterPath, .position = {20, 1, 0}});
  ASSERT_TRUE(other.WaitFor<ObjectInstantiated>(2000));
  ASSERT_TRUE(RunUntil([] { return OnlineVehicles::manage->remotes().size() == 1; }));
  VehicleProperties* copy = OnlineVehicles::manage->remotes().begin()->second.get();
  ASSERT_NE(copy, nullptr);
  Frames(2);
  EXPECT_NEAR(copy->bodyColor.b, 1, 1e-4f);
  EXPECT_NEAR(copy->bodyColor.g, 0.5f, 1e-4f);
  EXPECT_EQ(copy->currrenPlate, "ZX-81");
  const auto* rider = copy->entity().FindInChildren<CustomizedCharacter>(true);
  ASSERT_NE(rider, nullptr);
  EXPECT_EQ(rider->Hat, 1);
  platform::painting::Paintable* decal = copy->bodyPaint();
  ASSERT_NE(decal, nullptr);
  const auto& canvas = decal->canvas().texture();
  EXPECT_EQ(canvas->width(), 2);
  EXPECT_EQ(canvas->GetPixel(0, 0).r, 1);

  // This player goes back to the garage first; the other stays in the room.
  ASSERT_NE(GameUI::manage, nullptr);
  GameUI::manage->ReturnMainMenu();
  auto left = other.WaitFor<PlayerLeft>(5000);
  ASSERT_TRUE(left);
  EXPECT_EQ(left->actor, host->actor);
  ASSERT_TRUE(RunUntil([] { return engine::Scenes::Active()->buildIndex() == 1; }, 10));
  EXPECT_FALSE(other.WaitFor<LeftRoom>(200)) << "the other player keeps its seat";
}

TEST_F(OnlineSceneTest, AnEditedPrefabPathSpawnsNothingAndReturnsToTheGarage) {
  OnlineLobby& lobby = OpenGarage();
  lobby.ConnectOnlineNetwork();
  ASSERT_TRUE(RunUntil([] { return NetworkClient::Get().InLobby(); }));
  lobby.UpdateRoomName("Edit");
  lobby.CreateRoom();
  ASSERT_TRUE(RunUntil([] { return engine::Scenes::Active()->buildIndex() == 2; }, 10));
  // Edited while the scene waits its second before the spawn.
  Frames(2);
  ASSERT_NE(VehicleList::manage, nullptr);
  ProfileStore::WriteString("prefabPath_" + VehicleList::manage->Starter()->ID, "../../etc/x");
  ASSERT_TRUE(RunUntil([] { return engine::Scenes::Active()->buildIndex() == 1; }, 10));
  EXPECT_TRUE(RunUntil([] { return LastDialog() == kNoVehicleNotice; }, 2)) << LastDialog();
}

// An owned-vehicle index that the profile holds out of range drives the first owned
// vehicle, as offline, rather than nothing.
class OutOfRangeVehicleTest : public OnlineSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(OutOfRangeVehicleTest, SpawnsTheFirstOwnedVehicleAsOffline) {
  OnlineLobby& lobby = OpenGarage();
  lobby.ConnectOnlineNetwork();
  ASSERT_TRUE(RunUntil([] { return NetworkClient::Get().InLobby(); }));
  ProfileStore::WriteInt("currentVehicle_", GetParam());
  lobby.UpdateRoomName("Index");
  lobby.CreateRoom();
  ASSERT_TRUE(RunUntil(
      [] { return GamePlayManager::manage && GamePlayManager::manage->InstantiatedVehicle; }, 10));
  GamePlayManager& game = *GamePlayManager::manage;
  ASSERT_NE(VehicleList::manage, nullptr);
  ASSERT_FALSE(VehicleList::manage->myVehicles.empty());
  const VehicleProperties* first = VehicleList::manage->myVehicles.front();
  EXPECT_EQ(game.InstantiatedVehicle->ID, first->ID);
  EXPECT_EQ(game.prefabPath, ProfileStore::ReadString("prefabPath_" + first->ID, ""));
  // And the room has it: another player arriving finds it there (the arrival line that
  // followed it has come back, so the server has it).
  ASSERT_TRUE(RunUntil([] { return ChatText().find("Joinde Room") != std::string::npos; }));
  auto& other = OtherPlayer("b");
  other.Send(JoinRoom{.name = "Index"});
  auto joined = other.WaitFor<RoomJoined>(2000);
  ASSERT_TRUE(joined);
  ASSERT_EQ(joined->objects.size(), 1u);
  EXPECT_EQ(joined->objects[0].resourcePath, game.prefabPath);
  EXPECT_EQ(engine::Scenes::Active()->buildIndex(), 2);
}

INSTANTIATE_TEST_SUITE_P(Indexes, OutOfRangeVehicleTest, ::testing::Values(99, -1),
                         [](const auto& info) {
                           return info.param < 0 ? "IndexMinus" + std::to_string(-info.param)
                                                 : "Index" + std::to_string(info.param);
                         });

// The connection goes while the scene waits its second before the spawn: back to the
// garage, which says why, and no vehicle is made in the meantime.
TEST_F(OnlineSceneTest, ADisconnectionDuringTheSpawnWaitReturnsToTheGarageAndSpawnsNothing) {
  engine::log::ClearCapture();
  OnlineLobby& lobby = OpenGarage();
  lobby.ConnectOnlineNetwork();
  ASSERT_TRUE(RunUntil([] { return NetworkClient::Get().InLobby(); }));
  lobby.UpdateRoomName("Gone");
  lobby.CreateRoom();
  ASSERT_TRUE(RunUntil([] { return engine::Scenes::Active()->buildIndex() == 2; }, 10));
  Frames(2);
  ASSERT_NE(GamePlayManager::manage, nullptr);
  ASSERT_EQ(GamePlayManager::manage->InstantiatedVehicle, nullptr) << "still waiting";
  AccountServer::Configure({});
  runner::EmbeddedServer::Stop();
  // Well inside the wait, so that the test is about a spawn still to come.
  ASSERT_TRUE(
      RunUntil([] { return NetworkClient::Get().state() == ClientState::Disconnected; }, 0.5f));
  bool spawned = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (GamePlayManager::manage && GamePlayManager::manage->InstantiatedVehicle) spawned = true;
        return engine::Scenes::Active()->buildIndex() == 1;
      },
      10));
  EXPECT_FALSE(spawned);
  // The garage tells both what happened to the vehicle and why the connection ended.
  const auto shown = [](const std::string& text) {
    const auto dialogs = OpenDialogs();
    return std::find(dialogs.begin(), dialogs.end(), text) != dialogs.end();
  };
  EXPECT_TRUE(RunUntil([&] { return shown(kNoVehicleNotice); }, 2)) << LastDialog();
  EXPECT_TRUE(shown("SORRY: Connection Error: ServerShutdown")) << LastDialog();
  EXPECT_FALSE(engine::log::Contains("could not spawn")) << "the spawn was not even tried";
}

TEST_F(OnlineSceneTest, AServerThatGoesAwayDuringTheGameSendsThePlayerToTheGarage) {
  PlayInNewRoom();
  AccountServer::Configure({});
  runner::EmbeddedServer::Stop();
  ASSERT_TRUE(RunUntil([] { return engine::Scenes::Active()->buildIndex() == 1; }, 10));
  EXPECT_EQ(NetworkClient::Get().state(), ClientState::Disconnected);
}

TEST(ChatTextTest, MarkupIsShownAsTextAndColoursAreSixHexDigits) {
  const struct {
    const char* in;
    const char* out;
  } escapes[] = {{"hello", "hello"},
                 {"<size=99>", "<\u200Bsize=99>"},
                 {"a<b>c</b>", "a<\u200Bb>c<\u200B/b>"},
                 {"", ""}};
  for (const auto& c : escapes) EXPECT_EQ(EscapeMarkup(c.in), c.out) << c.in;
  EXPECT_EQ(HexColor(1, 0, 0.5f), "FF0080");
  EXPECT_EQ(HexColor(-1, 2, 0.002f), "00FF01");
}

TEST(VehicleLookTest, UnusableValuesReadAsDefaultsAndUsableOnesRoundTrip) {
  const struct {
    float steer;
    std::uint32_t flags;
    float steerDegrees;
    bool lights, braking, smoke;
  } cases[] = {
      {0.5f, kHeadLightsFlag, 22.5f, true, false, false},
      {-1, kBrakingFlag | kTyreSmokeFlag, -45, false, true, true},
      {std::nanf(""), 0, 0, false, false, false},
      {1.5f, 0xFFFFFFF8u, 0, false, false, false},  // unknown bits are ignored
      {-INFINITY, 0, 0, false, false, false},
  };
  for (const auto& c : cases) {
    VehicleState state;
    state.steer = c.steer;
    state.flags = c.flags;
    const VehicleLook look = ReadLook(state);
    EXPECT_FLOAT_EQ(look.steerDegrees, c.steerDegrees) << c.steer;
    EXPECT_EQ(look.headLights, c.lights) << c.flags;
    EXPECT_EQ(look.braking, c.braking) << c.flags;
    EXPECT_EQ(look.tyreSmoke, c.smoke) << c.flags;
  }
  // A steer past what the wire carries is sent at the lock; a NaN one as straight.
  VehicleState state;
  WriteLook({.steerDegrees = 90, .tyreSmoke = true}, state);
  EXPECT_FLOAT_EQ(ReadLook(state).steerDegrees, kShownSteerLockDegrees);
  EXPECT_TRUE(IsPlausible(state));
  WriteLook({.steerDegrees = std::nanf("")}, state);
  EXPECT_FLOAT_EQ(state.steer, 0);
}

TEST(RemoteSampleTest, CopiesInterpolateBetweenStatesAndExtrapolateOnlyBriefly) {
  std::deque<RemoteSample> samples = {{1.0, {0, 0, 0}, {1, 0, 0, 0}, {10, 0, 0}},
                                      {1.1, {1, 0, 0}, {1, 0, 0, 0}, {10, 0, 0}}};
  const struct {
    double at;
    float x, speed;  // the copy's wheels roll at `speed`
  } cases[] = {{0.5, 0, 10}, {1.05, 0.5f, 10}, {1.1, 1, 10}, {1.2, 2, 10}, {5.0, 3.5f, 0}};
  for (const auto& c : cases) {
    const RemoteSample shown = SampleAt(samples, c.at);
    EXPECT_NEAR(shown.position.x, c.x, 1e-4) << c.at;
    EXPECT_NEAR(glm::length(shown.velocity), c.speed, 1e-4) << c.at;
  }
}

}  // namespace
}  // namespace gravelon::online_test

namespace gravelon::online_test {
namespace {

using namespace protocol;

TEST_F(OnlineGameTest, ALinkCutForAFewSecondsKeepsTheSeat) {
  NetworkClient& client = Connected();
  client.CreateRoom({.name = "Drop", .maxPlayers = 5});
  ASSERT_TRUE(RunUntil([&] { return client.InRoom(); }));
  auto& other = OtherPlayer("b");
  other.Send(JoinRoom{.name = "Drop"});
  ASSERT_TRUE(other.WaitFor<RoomJoined>(2000));
  // Listening from before the cut: a line the link was already carrying as it went
  // down may still arrive during it, and must not be missed by the test.
  std::vector<std::string> heard;
  client.remoteCall.AddListener([&](std::int32_t, const std::string&, const auto& args) {
    heard.push_back(std::get<std::string>(args[0]));
  });

  client.SetLinkCut(true);
  // Nothing new reaches the game while the link is down; the other player keeps talking.
  other.Send(RemoteCall{.method = "SendChat", .arguments = {std::string("during")}});
  RunUntil([] { return false; }, 3);
  EXPECT_FALSE(other.WaitFor<PlayerLeft>(10)) << "the seat is kept";
  client.SetLinkCut(false);
  // The server resends on its backed-off schedule, a few seconds after a long silence.
  ASSERT_TRUE(RunUntil([&] { return !heard.empty(); }, 12));
  EXPECT_EQ(heard[0], "during") << "what was said meanwhile arrives once the link is back";
  EXPECT_TRUE(client.InRoom());
  EXPECT_EQ(client.state(), ClientState::Connected);
}

}  // namespace
}  // namespace gravelon::online_test
