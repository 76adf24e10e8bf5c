// The vehicle state relay: one bundle per client per tick with the latest state of
// each vehicle, implausible states dropped.
#include "protocol/codec.h"
#include "protocol/limits.h"
#include "rooms/room_fixture.h"

namespace rooms_test {
namespace {

using namespace protocol;
using server::rooms::ProtocolClient;

// The owner's new vehicle (the owner also hears of the others' vehicles).
std::uint32_t Spawn(ProtocolClient& owner, std::int32_t ownerActor,
                    const char* path = "Vehicles/Motorbikes/sport/2") {
  owner.Send(InstantiateVehicle{.resourcePath = path, .position = {0, 1, 0}});
  auto made = owner.WaitFor<ObjectInstantiated>(
      kWaitMs, [&](const ObjectInstantiated& m) { return m.object.ownerActor == ownerActor; });
  EXPECT_TRUE(made);
  return made ? made->object.objectId : 0;
}

TEST_F(RoomServiceTest, StatesOfARoomArriveBundledOncePerTick) {
  auto a = Player("pa");
  auto b = Player("pb");
  auto watcher = Player("pw");
  const std::int32_t aActor = Create(*a, "room1").localActor;
  const std::int32_t bActor = Join(*b, "room1").localActor;
  Join(*watcher, "room1");
  const std::uint32_t aCar = Spawn(*a, aActor);
  const std::uint32_t bCar = Spawn(*b, bActor);

  // Three states each within one tick: only the latest of each travels, together.
  for (float x : {1.0f, 2.0f, 3.0f}) {
    a->Send(SendVehicleState{aCar, {.position = {x, 1, 0}}});
    b->Send(SendVehicleState{bCar, {.position = {-x, 1, 0}}});
  }
  a->Pump(0);
  b->Pump(0);
  std::map<std::uint32_t, float> latest;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  while (latest.size() < 2 && std::chrono::steady_clock::now() < deadline) {
    auto bundle = watcher->WaitFor<VehicleStates>(50);
    if (!bundle) continue;
    for (const ObjectState& s : bundle->states) latest[s.objectId] = s.state.position.x;
  }
  EXPECT_EQ(latest[aCar], 3.0f);
  EXPECT_EQ(latest[bCar], -3.0f);
}

TEST_F(RoomServiceTest, ImplausibleStatesNeverReachTheOthers) {
  auto a = Player("pa");
  auto b = Player("pb");
  const std::int32_t actor = Create(*a, "room1").localActor;
  Join(*b, "room1");
  const std::uint32_t car = Spawn(*a, actor);
  const VehicleState absurd[] = {
      {.position = {std::numeric_limits<float>::quiet_NaN(), 0, 0}},
      {.position = {kCityHalfExtentMeters * 10, 0, 0}},
      {.velocity = {kMaxVehicleSpeedMetersPerSecond * 2, 0, 0}},
      {.trick = kMaxTrickIndex + 1},
  };
  for (const VehicleState& s : absurd) {
    a->Send(SendVehicleState{car, s});
    a->Pump(60);  // one per tick, so that none hides behind a later one
  }
  // A relayed one would have come in a bundle of its own tick, before the good state's.
  a->Send(SendVehicleState{car, {.position = {5, 1, 5}, .trick = kMaxTrickIndex}});
  auto first = b->WaitFor<VehicleStates>(kWaitMs);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->states.size(), 1u) << "an implausible state was relayed";
  EXPECT_EQ(first->states.at(0).state.trick, kMaxTrickIndex);
  EXPECT_EQ(b->droppedStates(), 0u);
}

TEST_F(RoomServiceTest, VehiclesOutsideTheCityOrNotOfTheCatalogueAreRefused) {
  auto a = Player("pa");
  const std::int32_t actor = Create(*a, "room1").localActor;
  a->Send(InstantiateVehicle{.resourcePath = "Vehicles/Cars/suv/1",
                             .position = {kCityHalfExtentMeters * 2, 0, 0}});
  EXPECT_TRUE(Failure(*a));
  a->Send(InstantiateVehicle{.resourcePath = "../secret", .position = {0, 0, 0}});
  EXPECT_TRUE(Failure(*a));
  EXPECT_NE(Spawn(*a, actor, "Vehicles/Cars/suv/1"), 0u);
}

}  // namespace
}  // namespace rooms_test
