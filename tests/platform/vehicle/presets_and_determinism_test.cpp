// The handling presets differ where a driver feels it, and a drive is repeatable to the
// bit on one machine (replays rely on it).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/vehicle/controller_settings.h"
#include "platform/vehicle/driving_fixture.h"

namespace platform::testing {
namespace {

using Handling = DrivingTest;

// The largest rear slip angle (degrees) of a family car turning at full lock on full
// throttle from 60 km/h, under preset `index`.
float ThrottleTurnSlip(DrivingTest& t, int index, float x) {
  ControllerSettings::SetBehavior(index);
  auto b = t.Make(VehicleType::Car, VehicleHandling{}, {x, 0, 0}, 320);
  b.driver->template Get<engine::Rigidbody>()->set_velocity({0, 0, 60 / 3.6f});
  b.driver->externalInput.vertical = 1;
  b.driver->externalInput.steer = 1;
  float worst = 0;
  for (int i = 0; i < 150; ++i) {
    t.Frames(1);
    worst = std::max(worst, std::abs(b.driver->rearSlipAngle()));
  }
  b.driver->entity().SetActive(false);
  return worst;
}

TEST_F(Handling, DriftSlidesAtTheRearInAThrottleTurnWhereRacingGrips) {
  std::array<float, 5> slip{};
  for (int i = 0; i < 5; ++i) slip[i] = ThrottleTurnSlip(*this, i, -40.0f + 20 * i);
  std::printf(
      "rear slip, throttle turn: Racing %.1f Drift %.1f SemiArcade %.1f Simulator %.1f Fun %.1f\n",
      slip[0], slip[1], slip[2], slip[3], slip[4]);
  EXPECT_GT(slip[1], slip[0] * 1.5f);
  EXPECT_GT(slip[1], 10);  // a slide, not a twitch
}

TEST_F(Handling, TheTurboSpoolsWithThrottleAndRevs) {
  auto car = Make(VehicleType::Car, VehicleHandling{});
  EXPECT_EQ(car.driver->turboSpool(), 0);
  car.driver->externalInput.vertical = 1;
  Seconds(2);
  const float spooled = car.driver->turboSpool();
  EXPECT_GT(spooled, 0.2f);
  car.driver->externalInput.vertical = 0;
  Seconds(1);
  EXPECT_LT(car.driver->turboSpool(), spooled);
  car.controller->useTurbo = false;
  Frames(1);
  EXPECT_EQ(car.driver->turboSpool(), 0);
}

// A scripted lap: throttle, a left and a right bend, a brake, a handbrake turn.
glm::vec3 Lap(DrivingTest& t) {
  auto b = t.Make(VehicleType::Car, VehicleHandling{});
  DriverInput& in = b.driver->externalInput;
  for (int i = 0; i < 1000; ++i) {
    const float s = i * 0.02f;
    in.vertical = s < 12 ? 1.0f : (s < 15 ? -1.0f : 0.6f);
    in.steer = std::sin(s * 0.7f) * (s > 3 ? 1.0f : 0.0f);
    in.handbrake = s > 17 && s < 18 ? 1.0f : 0.0f;
    t.Frames(1);
  }
  return b.driver->transform().position();
}

TEST_F(Handling, TheSameInputsGiveTheSameLapToTheBit) {
  const glm::vec3 first = Lap(*this);
  TearDown();
  SetUp();
  const glm::vec3 second = Lap(*this);
  EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0)
      << first.x << " " << first.y << " " << first.z << " vs " << second.x << " " << second.y << " "
      << second.z;
  EXPECT_GT(glm::length(first), 50);  // it went somewhere
}

}  // namespace
}  // namespace platform::testing
