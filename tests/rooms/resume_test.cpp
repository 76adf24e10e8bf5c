// Seats kept over a lost link: a player whose link falls silent keeps its seat, vehicle
// and properties for the grace and takes them back over a new connection with a fresh
// ticket and its Welcome's resume secret; past the grace, on another run of the service
// or with another player's ticket, the secret opens nothing.
#include "protocol/codec.h"
#include "protocol/error_codes.h"
#include "rooms/room_fixture.h"

namespace rooms_test {
namespace {

using namespace protocol;
using server::rooms::ProtocolClient;

class ResumeTest : public RoomServiceTest {
 protected:
  void TearDown() override {
    a_.client.reset();
    b_.reset();
    RoomServiceTest::TearDown();
  }
  // A connection that says hello with `ticket` (and `resumeToken`), and its answer.
  struct Hello {
    std::unique_ptr<ProtocolClient> client;
    std::optional<Welcome> welcome;
    std::optional<HelloRefused> refused;
  };
  Hello SayHello(const std::string& ticket, const std::string& resumeToken = "") {
    Hello hello{.client = std::make_unique<ProtocolClient>()};
    EXPECT_TRUE(hello.client->Connect("127.0.0.1", port_));
    hello.client->Send(protocol::Hello{
        .protocolVersion = kProtocolVersion, .ticket = ticket, .resumeToken = resumeToken});
    auto answer = hello.client->WaitForAny(
        [](const ServerMessage& m) {
          return std::holds_alternative<Welcome>(m) || std::holds_alternative<HelloRefused>(m);
        },
        kWaitMs);
    EXPECT_TRUE(answer) << "no answer to the hello";
    if (answer && std::holds_alternative<Welcome>(*answer))
      hello.welcome = std::get<Welcome>(std::move(*answer));
    if (answer && std::holds_alternative<HelloRefused>(*answer))
      hello.refused = std::get<HelloRefused>(std::move(*answer));
    return hello;
  }

  // "pa" seated in "room1" with a published colour and a vehicle, "pb" beside it.
  void SeatTwo() {
    // Each ticket is admitted once: every seating has tickets of its own.
    ++seatings_;
    a_ = SayHello(Ticket("pa", "Alice"));
    ASSERT_TRUE(a_.welcome);
    ASSERT_EQ(a_.welcome->resumeToken.size(), 64u);
    a_.client->Send(SetPlayerProperties{.properties = {{"CurrentColor", Vec3{1, 0, 0}}}});
    aActor_ = Create(*a_.client, "room1").localActor;
    b_ = Player("pb", "Bob" + std::to_string(seatings_));
    Join(*b_, "room1");
    a_.client->Send(
        InstantiateVehicle{.resourcePath = "Vehicles/Cars/suv/3", .position = {0, 1, 0}});
    auto made = b_->WaitFor<ObjectInstantiated>(kWaitMs);
    ASSERT_TRUE(made);
    vehicle_ = made->object.objectId;
  }

  // Time passes for the other player, who keeps its own link alive meanwhile.
  void Away(std::uint32_t ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) b_->Pump(10);
  }

  std::string Ticket(const std::string& player, const std::string& nickname) {
    return "ticket:" + player + ":" + nickname + "#" + std::to_string(seatings_) + "." +
           std::to_string(++tickets_);
  }

  int seatings_ = 0, tickets_ = 0;
  Hello a_;
  std::unique_ptr<ProtocolClient> b_;
  std::int32_t aActor_ = 0;
  std::uint32_t vehicle_ = 0;
};

TEST_F(ResumeTest, ALostLinkIsResumedInTheSameSeatWhetherOrNotTheServerNoticedTheLoss) {
  const struct {
    const char* name;
    std::uint32_t peerTimeoutMs;  // the server notices the silence after this
    std::uint32_t waitMs;         // how long the player stays away
  } cases[] = {
      {"the old link still thought alive", 20000, 0},
      {"the seat held after the timeout", 1000, 2500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server::rooms::RoomLimits limits;
    limits.peerTimeoutMs = c.peerTimeoutMs;
    limits.seatGraceMs = 20000;
    RestartService(limits);
    SeatTwo();
    a_.client->Vanish();
    // The other keeps talking to a player who does not hear it.
    b_->Send(RemoteCall{.method = "SendChat", .arguments = {std::string("anyone?")}});
    Away(c.waitMs);

    Hello back = SayHello(Ticket("pa", "Alice"), a_.welcome->resumeToken);
    ASSERT_TRUE(back.welcome);
    EXPECT_TRUE(back.welcome->resumed);
    EXPECT_EQ(back.welcome->instanceId, a_.welcome->instanceId);
    EXPECT_EQ(back.welcome->nickname, a_.welcome->nickname) << "the seat's player, as it was";
    EXPECT_NE(back.welcome->resumeToken, a_.welcome->resumeToken) << "a secret is used once";
    auto room = back.client->WaitFor<RoomJoined>(kWaitMs);
    ASSERT_TRUE(room);
    EXPECT_EQ(room->name, "room1");
    EXPECT_EQ(room->localActor, aActor_);
    ASSERT_EQ(room->objects.size(), 1u);
    EXPECT_EQ(room->objects[0].objectId, vehicle_);
    ASSERT_EQ(room->players.size(), 2u);
    EXPECT_EQ(room->players[0].properties.at("CurrentColor"), PropertyValue(Vec3{1, 0, 0}));

    // The others never saw it go; its vehicle streams again, and the chat reaches it.
    back.client->Send(SendVehicleState{.objectId = vehicle_, .state = {.position = {5, 1, 0}}});
    auto states = b_->WaitFor<VehicleStates>(kWaitMs);
    ASSERT_TRUE(states);
    EXPECT_EQ(states->states.at(0).objectId, vehicle_);
    b_->Send(RemoteCall{.method = "SendChat", .arguments = {std::string("welcome back")}});
    EXPECT_TRUE(back.client->WaitFor<RemoteCallRelayed>(kWaitMs, [](const RemoteCallRelayed& r) {
      return std::get<std::string>(r.arguments[0]) == "welcome back";
    }));
    Settle(*b_);
    EXPECT_FALSE(b_->WaitFor<PlayerLeft>(0));
    EXPECT_FALSE(b_->WaitFor<ObjectDestroyed>(0));
    EXPECT_FALSE(b_->WaitFor<PlayerEntered>(0));
  }
}

TEST_F(ResumeTest, AHeldSeatStreamsNothingAndIsFreedOncePastTheGrace) {
  server::rooms::RoomLimits limits;
  limits.peerTimeoutMs = 1000;
  limits.seatGraceMs = 2500;
  RestartService(limits);
  SeatTwo();
  b_->inbox().clear();
  a_.client->Vanish();
  auto left = b_->WaitFor<PlayerLeft>(kWaitMs + limits.seatGraceMs);
  ASSERT_TRUE(left);
  EXPECT_EQ(left->actor, aActor_);
  EXPECT_TRUE(b_->WaitFor<ObjectDestroyed>(kWaitMs));
  Settle(*b_);
  EXPECT_FALSE(b_->WaitFor<PlayerLeft>(0)) << "one departure";
  EXPECT_FALSE(b_->WaitFor<VehicleStates>(0)) << "its copy held still meanwhile";

  Hello late = SayHello(Ticket("pa", "Alice"), a_.welcome->resumeToken);
  ASSERT_TRUE(late.refused);
  EXPECT_EQ(late.refused->cause, static_cast<std::uint32_t>(DisconnectCause::kSeatLost));
  ASSERT_TRUE(late.client->WaitForDisconnect(kWaitMs));
  EXPECT_EQ(late.client->disconnectCause(), DisconnectCause::kSeatLost);
}

TEST_F(ResumeTest, AnotherPlayersTicketCannotTakeTheSeatNorEndIt) {
  SeatTwo();
  a_.client->Vanish();
  // Player b's own ticket, or a made-up secret: neither opens the seat.
  for (const auto& [ticket, token] : {std::pair{Ticket("pb", "Bob"), a_.welcome->resumeToken},
                                      std::pair{Ticket("pa", "Alice"), std::string(64, '0')},
                                      std::pair{Ticket("pa", "Alice"), std::string(4096, 'x')}}) {
    Hello thief = SayHello(ticket, token);
    EXPECT_TRUE(thief.refused) << ticket;
    EXPECT_FALSE(thief.welcome) << ticket;
  }
  Settle(*b_);
  EXPECT_FALSE(b_->WaitFor<PlayerLeft>(0));
  Hello back = SayHello(Ticket("pa", "Alice"), a_.welcome->resumeToken);
  ASSERT_TRUE(back.welcome);
  EXPECT_TRUE(back.welcome->resumed) << "the seat waited for its own player";
}

TEST_F(ResumeTest, AnotherRunOfTheServiceKnowsNoSeat) {
  SeatTwo();
  const std::string token = a_.welcome->resumeToken;
  const std::string instance = a_.welcome->instanceId;
  a_.client->Vanish();
  b_.reset();
  RestartService(server::rooms::RoomLimits{});
  Hello back = SayHello(Ticket("pa", "Alice"), token);
  ASSERT_TRUE(back.refused);
  EXPECT_EQ(back.refused->cause, static_cast<std::uint32_t>(DisconnectCause::kSeatLost));
  // A fresh hello is welcomed as usual, by another instance.
  Hello fresh = SayHello(Ticket("pa", "Alice"));
  ASSERT_TRUE(fresh.welcome);
  EXPECT_FALSE(fresh.welcome->resumed);
  EXPECT_NE(fresh.welcome->instanceId, instance);
}

}  // namespace
}  // namespace rooms_test
