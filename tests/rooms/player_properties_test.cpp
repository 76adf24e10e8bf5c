// Player custom properties through the service: what passes reaches the room, what
// breaks a rule is refused to its sender and reaches no one.
#include "protocol/codec.h"
#include "protocol/error_codes.h"
#include "protocol/limits.h"
#include "rooms/room_fixture.h"

namespace rooms_test {
namespace {

using namespace protocol;
using server::rooms::ProtocolClient;

// Builds the start of a PNG, which is the signature, the IHDR length and tag, then width and
// height, and fills the rest with zeros. There is no picture data. `bytes` must be at least 24, or
// the resize cuts into the header.
std::vector<std::uint8_t> Png(std::uint32_t side, std::size_t bytes) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  // Once for the width and once for the height, highest byte first as PNG stores them: 2048
  // becomes 0, 0, 8, 0.
  for (int i = 0; i < 2; ++i)
    for (int shift = 24; shift >= 0; shift -= 8)
      png.push_back(static_cast<std::uint8_t>(side >> shift));
  png.resize(bytes, 0);
  return png;
}

TEST_F(RoomServiceTest, PropertiesReachTheRoomAndJoinersGetThem) {
  auto a = Player("pa");
  auto b = Player("pb");
  std::int32_t actor = Create(*a, "room1").localActor;
  Join(*b, "room1");
  a->Send(SetPlayerProperties{
      .targetActor = actor,
      .properties = {{"PlayerName", std::string("Alice")}, {"CurrentColor", Vec3{1, 0.5f, 0}}}});
  auto changed = b->WaitFor<PlayerPropertiesChanged>(kWaitMs);
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->actor, actor);
  EXPECT_EQ(std::get<Vec3>(changed->properties.at("CurrentColor")), (Vec3{1, 0.5f, 0}));
  auto late = Player("pc");
  // The late player was not there for the change, so the name must come with the join answer. `a`
  // is at index 0 as the first member.
  RoomJoined joined = Join(*late, "room1");
  EXPECT_EQ(std::get<std::string>(joined.players.at(0).properties.at("PlayerName")), "Alice");
}

TEST_F(RoomServiceTest, AWholeDecalIsCarriedAndALargerOneRefused) {
  auto a = Player("pa");
  auto b = Player("pb");
  std::int32_t actor = Create(*a, "room1").localActor;
  Join(*b, "room1");
  // Exactly kMaxDecalPngBytes, so the limit itself is still allowed.
  a->Send(SetPlayerProperties{.targetActor = actor,
                              .properties = {{"BodyDecale", Png(2048, kMaxDecalPngBytes)}}});
  // The sender is pumped too: ENet sends a large message as it is acknowledged.
  std::optional<PlayerPropertiesChanged> changed;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Both clients run on this thread and move data when called, so the loop takes turns: waiting on
  // `b` alone would leave the rest of the decal unsent.
  while (!changed && std::chrono::steady_clock::now() < deadline) {
    a->Pump(1);
    changed = b->WaitFor<PlayerPropertiesChanged>(5);
  }
  ASSERT_TRUE(changed);
  EXPECT_EQ(std::get<std::vector<std::uint8_t>>(changed->properties.at("BodyDecale")).size(),
            kMaxDecalPngBytes);

  // A side of 4096 in just 1000 bytes: it is the picture's dimensions that are refused, not the
  // size of the data.
  a->Send(
      SetPlayerProperties{.targetActor = actor, .properties = {{"BodyDecale", Png(4096, 1000)}}});
  auto refused = Failure(*a);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->code, error_code::kInvalidValue);
  EXPECT_NE(refused->message.find("BodyDecale"), std::string::npos);
  // `b` is settled first, so the zero wait below has everything that was sent to it in view.
  Settle(*b);
  EXPECT_FALSE(b->WaitFor<PlayerPropertiesChanged>(0));
}

// Two full-size decals would not fit in one join snapshot: each comes on its own.
TEST_F(RoomServiceTest, AJoinerGetsEveryMembersFullSizeDecal) {
  auto a = Player("pa");
  auto b = Player("pb");
  // Maps each owner's actor to the last byte of its decal, 1 for `a` and 2 for `b`, which is
  // enough to tell later whose picture arrived.
  std::map<std::int32_t, std::uint8_t> fill;
  fill[Create(*a, "room1").localActor] = 1;
  fill[Join(*b, "room1").localActor] = 2;
  for (auto& [actor, byte] : fill) {
    std::vector<std::uint8_t> png = Png(2048, kMaxDecalPngBytes);
    png.back() = byte;
    ProtocolClient& owner = byte == 1 ? *a : *b;
    owner.Send(SetPlayerProperties{.targetActor = actor, .properties = {{"BodyDecale", png}}});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool echoed = false;
    // Waits until the owner sees its own change come back, so the server holds the decal before
    // the late player joins.
    while (!echoed && std::chrono::steady_clock::now() < deadline)
      echoed = owner
                   .WaitFor<PlayerPropertiesChanged>(
                       5,
                       [actor = actor](const PlayerPropertiesChanged& m) {
                         // The filter matters in the second round, when the inbox of `b` may still
                         // hold the change made by `a`.
                         return m.actor == actor && m.properties.contains("BodyDecale");
                       })
                   .has_value();
    ASSERT_TRUE(echoed);
  }
  auto late = Player("pc");
  // Sent by hand instead of through Join, to allow 20 seconds for the answer.
  late->Send(JoinRoom{.name = "room1"});
  auto joined = late->WaitFor<RoomJoined>(20000);
  ASSERT_TRUE(joined);
  for (const PlayerInfo& p : joined->players) EXPECT_FALSE(p.properties.contains("BodyDecale"));
  std::map<std::int32_t, std::uint8_t> got;
  // One change per owner is expected. The map is keyed by actor, so the order they come in does
  // not matter.
  for (int i = 0; i < 2; ++i) {
    auto decal = late->WaitFor<PlayerPropertiesChanged>(20000);
    ASSERT_TRUE(decal);
    const auto& png = std::get<std::vector<std::uint8_t>>(decal->properties.at("BodyDecale"));
    EXPECT_EQ(png.size(), kMaxDecalPngBytes);
    got[decal->actor] = png.back();
  }
  // Two decals from the same actor would leave a single entry, and a mixed-up picture a wrong
  // byte; both fail here.
  EXPECT_EQ(got, fill);
}

TEST_F(RoomServiceTest, ARefusedUpdateIsShownToItsSenderAndNothingChanges) {
  auto a = Player("pa");
  auto b = Player("pb");
  std::int32_t actor = Create(*a, "room1").localActor;
  Join(*b, "room1");
  // One acceptable value beside a NaN: the update is taken or refused as a whole, so the plate
  // must not get through either.
  a->Send(
      SetPlayerProperties{.targetActor = actor,
                          .properties = {{"plate", std::string("OK")},
                                         {"glassAlpha", std::numeric_limits<float>::quiet_NaN()}}});
  auto refused = Failure(*a);
  ASSERT_TRUE(refused);
  EXPECT_NE(refused->message.find("glassAlpha"), std::string::npos);
  Settle(*b);
  EXPECT_FALSE(b->WaitFor<PlayerPropertiesChanged>(0));
  auto late = Player("pc");
  // The join answer shows what the server has kept, which silence towards `b` alone would not
  // prove.
  EXPECT_FALSE(Join(*late, "room1").players.at(0).properties.contains("plate"));
}

TEST_F(RoomServiceTest, PropertiesSetBeforeJoiningTravelWithTheJoin) {
  auto a = Player("pa");
  auto b = Player("pb");
  Create(*a, "room1");
  // Sent before `b` is in a room, so no target actor is given. The server has to hold the value
  // until the join.
  b->Send(SetPlayerProperties{.properties = {{"currentHat", std::int32_t{3}}}});
  RoomJoined joined = Join(*b, "room1");
  // `b` is at index 1, after the creator.
  EXPECT_EQ(std::get<std::int32_t>(joined.players.at(1).properties.at("currentHat")), 3);
  // The member already there gets the properties inside PlayerEntered, with no separate change
  // needed.
  auto entered = a->WaitFor<PlayerEntered>(kWaitMs);
  ASSERT_TRUE(entered);
  EXPECT_TRUE(entered->player.properties.contains("currentHat"));
}

}  // namespace
}  // namespace rooms_test
