// A client that floods or sends garbage is disconnected; the room's chat and vehicle
// sync go on for everyone else.
#include "protocol/codec.h"
#include "rooms/room_fixture.h"

namespace rooms_test {
namespace {

using namespace protocol;
using server::rooms::ProtocolClient;

class RoomLimitsTest : public RoomServiceTest {
 protected:
  // Does not call the base SetUp: StartService is called here instead, with tighter limits. The
  // lower rate is what lets a short flood go over it.
  void SetUp() override {
    server::rooms::RoomLimits limits;
    limits.messagesPerSecond = 50;
    limits.messageBurst = 100;
    StartService(limits);
    a = Player("pa");
    b = Player("pb");
    bad = Player("bad");
    Create(*a, "room1");
    Join(*b, "room1");
    badActor = Join(*bad, "room1").localActor;
    a->Send(InstantiateVehicle{.resourcePath = "Vehicles/Cars/sport/1", .position = {0, 1, 0}});
    // `a` hears of its own spawn, so the id is taken from there. If nothing comes, value_or
    // supplies a default object instead of reading an empty optional.
    aCar = a->WaitFor<ObjectInstantiated>(kWaitMs).value_or(ObjectInstantiated{}).object.objectId;
  }
  void TearDown() override {
    a.reset();
    b.reset();
    bad.reset();
    RoomServiceTest::TearDown();
  }

  // Chat and a vehicle state from `a` still reach `b`, and `b` saw `bad` leave.
  void ExpectTheRoomGoesOn() {
    // Seeing `bad` leave comes first, so the chat and the state below are sent after its removal.
    auto left = b->WaitFor<PlayerLeft>(kWaitMs);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->actor, badActor);
    a->Send(RemoteCall{.method = "SendChat", .arguments = {std::string("still here")}});
    auto chat = b->WaitFor<RemoteCallRelayed>(kWaitMs);
    ASSERT_TRUE(chat);
    EXPECT_EQ(std::get<std::string>(chat->arguments.at(0)), "still here");
    a->Send(SendVehicleState{aCar, {.position = {7, 1, 7}}});
    auto states = b->WaitFor<VehicleStates>(kWaitMs);
    ASSERT_TRUE(states);
    EXPECT_TRUE(a->connected());
    EXPECT_TRUE(b->connected());
  }

  std::unique_ptr<ProtocolClient> a, b, bad;
  std::int32_t badActor = 0;
  std::uint32_t aCar = 0;
};

TEST_F(RoomLimitsTest, AFlooderIsDisconnected) {
  // 500 at once against a burst of 100 and 50 a second: even if sending took a whole second, about
  // 150 would be allowed.
  for (int i = 0; i < 500; ++i) bad->Send(Ping{});
  EXPECT_TRUE(bad->WaitForDisconnect(kWaitMs));
  EXPECT_EQ(bad->disconnectCause(), DisconnectCause::kFlooding);
  ExpectTheRoomGoesOn();
}

TEST_F(RoomLimitsTest, GarbageGetsItsSenderDisconnected) {
  const std::uint8_t garbage[] = {0xc1, 0xff, 0x00, 0x13};
  // SendRaw skips the encoder, which could not produce these bytes.
  bad->SendRaw(garbage);
  EXPECT_TRUE(bad->WaitForDisconnect(kWaitMs));
  EXPECT_EQ(bad->disconnectCause(), DisconnectCause::kMalformedMessage);
  ExpectTheRoomGoesOn();
}

TEST_F(RoomLimitsTest, GarbageOnTheStateChannelToo) {
  const std::uint8_t hugeArray[] = {0xdd, 0xff, 0xff, 0xff, 0xff};
  // The second argument selects the state channel. Just the disconnect is checked here, not its
  // cause.
  bad->SendRaw(hugeArray, false);
  EXPECT_TRUE(bad->WaitForDisconnect(kWaitMs));
  ExpectTheRoomGoesOn();
}

}  // namespace
}  // namespace rooms_test
