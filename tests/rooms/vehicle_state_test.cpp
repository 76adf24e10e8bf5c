// The bounds on vehicle states and on what may be created over the network.
#include <gtest/gtest.h>

#include <limits>

#include "protocol/limits.h"
#include "protocol/resource_path.h"
#include "protocol/vehicle_state.h"

namespace {

using namespace protocol;

TEST(VehicleStateBounds, ImplausibleStatesAreDropped) {
  // Baseline for the table below: each case spoils one field of a copy, and the rest stays as
  // here.
  const VehicleState good{.position = {100, 5, -200}, .velocity = {30, 0, 0}, .trick = 10};
  // Stops the test if the baseline itself is refused, since every case below would then pass
  // whatever its change did.
  ASSERT_TRUE(IsPlausible(good));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*change)(VehicleState&);
  };
  const Case cases[] = {
      {"NaN position",
       [](VehicleState& s) { s.position.x = std::numeric_limits<float>::quiet_NaN(); }},
      {"far outside the city", [](VehicleState& s) { s.position.z = kCityHalfExtentMeters * 2; }},
      {"deep underground", [](VehicleState& s) { s.position.y = kMinAltitudeMeters - 1; }},
      {"too fast",
       [](VehicleState& s) {
         // No single component exceeds the limit, but the length, sqrt(max² + 1), does, so a check
         // made per axis would miss this.
         s.velocity = {kMaxVehicleSpeedMetersPerSecond, 1, 0};
       }},
      {"infinite spin",
       [](VehicleState& s) { s.angularVelocity.y = std::numeric_limits<float>::infinity(); }},
      {"zero rotation",
       [](VehicleState& s) {
         // All four numbers are finite, yet a zero-length quaternion cannot be normalised into a
         // rotation.
         s.rotation = {0, 0, 0, 0};
       }},
      {"steer beyond full lock", [](VehicleState& s) { s.steer = 1.5f; }},
      {"trick -1", [](VehicleState& s) { s.trick = -1; }},
      {"trick 11", [](VehicleState& s) { s.trick = kMaxTrickIndex + 1; }},
  };
  (void)nan;
  for (const Case& c : cases) {
    // A fresh copy each time keeps one case's damage out of the next.
    VehicleState s = good;
    c.change(s);
    EXPECT_FALSE(IsPlausible(s)) << c.what;
  }
}

TEST(VehicleResourcePath, OnlyTheCatalogueForm) {
  // Numbers run from 1 to 999 without leading zeros. The "../.." row starts and ends like a valid
  // path, so the middle must be checked too.
  const std::pair<const char*, bool> cases[] = {
      {"Vehicles/Cars/classic/1", true},
      {"Vehicles/Motorbikes/scooter/12", true},
      {"Vehicles/Cars/suv/999", true},
      {"Vehicles/Cars/suv/0", false},
      {"Vehicles/Cars/suv/01", false},
      {"Vehicles/Cars/suv/1000", false},
      {"Vehicles/Cars/suv/", false},
      {"Vehicles/Cars/suv/1a", false},
      {"Vehicles/Cars/tank/1", false},
      {"Vehicles/Cars/classic/../../etc/1", false},
      {"Chat", false},
      {"", false},
  };
  for (const auto& [path, accepted] : cases)
    EXPECT_EQ(IsVehicleResourcePath(path), accepted) << path;
}

}  // namespace
