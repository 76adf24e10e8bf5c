/*
 * Drives whole cars through the Bullet world and checks what a player would notice: parking,
 * pulling away, stopping, top speed, jumps, nitrous and tilt steering. A test places a car, holds
 * values in its external input, lets simulated time pass and reads back speed, position and drive
 * state; the tilt test feeds the device input instead. Input stays held until it is changed, so
 * the later stages of a test continue from the state that the earlier ones left.
 */
#include "platform/vehicle/vehicle_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/input.h"
#include "platform/vehicle/driving_fixture.h"

namespace platform::testing {
namespace {

using CarDriving = DrivingTest;

// Runs until `done` or `limit` seconds; the seconds it took (limit when it never did).
template <class Done>
float Until(DrivingTest& t, Done done, float limit) {
  // The condition is tested before each step, so one that already holds costs no time and returns
  // 0. Each step is a single 0.02 s tick.
  float s = 0;
  while (!done() && s < limit) {
    t.Seconds(0.02f);
    s += 0.02f;
  }
  return s;
}

TEST_F(CarDriving, AParkedCarStaysPutOnTheFlatAndOnTheSlope) {
  // A 6° slope, its foot behind the second car.
  const float a = glm::radians(6.0f);
  // The centre is set so that the lower edge of the tilted top face lies at ground height, near z
  // = 30. Half the length raises it by 10 sin a, and half the thickness lowers it by 0.5 cos a.
  Box("Slope", {20, 20 * std::sin(a) / 2 - 0.5f * std::cos(a), 30 + 10 * std::cos(a)}, {10, 1, 20},
      0.6f, -6);
  Built flat = Make(VehicleType::Car, VehicleHandling{});
  Built parked = Make(VehicleType::Car, VehicleHandling{}, {20, 1.2f, 38});
  // At z = 38 the slope is about 0.84 m high and the car starts at 1.2, so it drops a little. Its
  // resting place is taken only after it has settled.
  Seconds(1.5f);
  const glm::vec3 flatAt = Position(flat), slopeAt = Position(parked);
  float fastest = 0;
  for (int i = 0; i < 250; ++i) {
    Frames(1);
    fastest = std::max({fastest, Speed(flat), Speed(parked)});
  }
  EXPECT_LT(glm::length(Position(flat) - flatAt), 0.005f);
  EXPECT_LT(glm::length(Position(parked) - slopeAt), 0.02f);
  EXPECT_LT(fastest, 0.1f);  // km/h: no trembling either
}

TEST_F(CarDriving, ThrottleBrakeHandbrakeAndReverseWhenStopped) {
  Built car = Make(VehicleType::Car, VehicleHandling{});
  car.driver->externalInput.vertical = 1;
  Seconds(5);
  EXPECT_GT(Speed(car), 40);
  EXPECT_GT(car.driver->gear(), 1);  // the gearbox shifted up on its own
  EXPECT_GT(car.driver->shiftCount(), 0);
  EXPECT_GE(car.controller->engineRPM, car.controller->minEngineRPM);
  EXPECT_LE(car.controller->engineRPM, car.controller->maxEngineRPM * 1.05f);

  car.driver->externalInput.vertical = -1;
  // After only five ticks the car is still moving forward, so the held reverse input must act as a
  // brake and give no throttle.
  Frames(5);
  EXPECT_GT(car.controller->drive.brakeInput, 0.5f);
  EXPECT_EQ(car.controller->drive.throttleInput, 0);
  Until(
      *this, [&] { return Speed(car) < 1; }, 20);
  EXPECT_LT(Speed(car), 1);
  // Held on: reverse, up to its limit.
  Seconds(4);
  // Speed stays positive when reversing; the direction field tells which way the car goes.
  EXPECT_EQ(car.controller->direction, -1);
  EXPECT_GT(Speed(car), 5);
  EXPECT_LT(Speed(car), car.driver->handling.maxReverseSpeed + 3);

  // Forward again, then only the handbrake stops it, the locked rear smoking.
  car.driver->externalInput.vertical = 1;
  Seconds(4);
  car.driver->externalInput.vertical = 0;
  car.driver->externalInput.handbrake = 1;
  // A result below the limit means the condition was met, not that the time ran out.
  EXPECT_LT(Until(
                *this, [&] { return Speed(car) < 0.5f; }, 10),
            10);
}

TEST_F(CarDriving, TopSpeedIsTheControllersAndAnUpgradeRaisesIt) {
  for (float top : {120.0f, 135.0f}) {
    Built car = Make(VehicleType::Car, VehicleHandling{}, {top == 120 ? -10.0f : 10.0f, 0, 0}, 300,
                     1900, top);
    car.driver->externalInput.vertical = 1;
    Seconds(30);
    // The 4% bands do not overlap: 115.2 to 124.8 for the first car and 129.6 to 140.4 for the
    // second. Passing both therefore proves that the upgrade raised the speed.
    EXPECT_NEAR(Speed(car), top, top * 0.04f);
    car.driver->externalInput.vertical = 0;
  }
}

TEST_F(CarDriving, AbsStopsShorterOnLowGripThanLockedWheels) {
  // The ice tops out at 0.01, one centimetre above the ground tiles, so the wheels meet it first.
  // It starts at z = 140, where the cars are placed, and reaches 460.
  for (int x = -1; x <= 1; ++x)
    for (int z = 4; z < 12; ++z) Box("Ice", {x * 40.0f, -0.49f, z * 40.0f}, {40, 1, 40}, 0.15f);
  float distance[2];
  for (bool abs : {false, true}) {
    Built car = Make(VehicleType::Car, VehicleHandling{}, {abs ? 10.0f : -10.0f, 0, 140});
    car.controller->ABS = abs;
    car.driver->Get<engine::Rigidbody>()->set_velocity({0, 0, 60 / 3.6f});
    car.driver->externalInput.vertical = -1;
    Frames(1);
    const glm::vec3 from = Position(car);
    Until(
        *this, [&] { return Speed(car) < 0.5f; }, 30);
    // The bool is the index: 0 holds the locked stop and 1 the ABS stop.
    distance[abs] = glm::length(Position(car) - from);
  }
  std::printf("60-0 km/h on low grip: ABS %.1f m, locked %.1f m\n", distance[1], distance[0]);
  EXPECT_LT(distance[1], distance[0] * 0.9f)
      << "ABS " << distance[1] << " m, locked " << distance[0] << " m";
}

TEST_F(CarDriving, ARampJumpFliesHigh) {
  const float a = glm::radians(15.0f), length = 12;
  // Placed like the slope above, with its foot at ground level near z = 100. Twelve metres at 15
  // degrees put the lip about 3.1 m up.
  Box("Ramp", {0, length / 2 * std::sin(a) - 0.5f * std::cos(a), 100 + length / 2 * std::cos(a)},
      {8, 1, length}, 0.6f, -15);
  Built car = Make(VehicleType::Car, VehicleHandling{}, {0, 0, 20});
  car.driver->Get<engine::Rigidbody>()->set_velocity({0, 0, 90 / 3.6f});
  car.driver->externalInput.vertical = 1;
  float highest = 0;
  // Eight seconds cover the run-up, about 3 s for 80 m at 90 km/h, as well as the flight and the
  // landing that is checked below.
  for (int i = 0; i < 400; ++i) {
    Frames(1);
    highest = std::max(highest, car.controller->drive.heightAboveGround);
  }
  EXPECT_GT(highest, 2);
  EXPECT_TRUE(car.controller->drive.grounded);  // and lands on its wheels
  EXPECT_GT(car.driver->transform().up().y, 0.9f);
}

TEST_F(CarDriving, NitrousBurnsDownAndRefillsSlowly) {
  Built car = Make(VehicleType::Car, VehicleHandling{});
  car.driver->externalInput.vertical = 1;
  car.driver->externalInput.nitrous = true;
  Seconds(1);
  EXPECT_TRUE(car.driver->nitrousBurning());
  EXPECT_TRUE(car.driver->exhaustFlameShown());
  const float burnt = 100 - car.driver->nitrous();
  // The tank starts at 100 and has burnt for one second, so the loss should be close to the
  // consumption per second.
  EXPECT_NEAR(burnt, car.controller->nitrousConsumption, car.controller->nitrousConsumption * 0.1f);
  car.driver->externalInput.nitrous = false;
  const float left = car.driver->nitrous();
  Seconds(1);
  EXPECT_FALSE(car.driver->nitrousBurning());
  EXPECT_GT(car.driver->nitrous(), left);
  // Burning and refilling both ran for one second, so the amounts compare directly: refilling is
  // less than a quarter as fast.
  EXPECT_LT(car.driver->nitrous() - left, burnt / 4);
}

TEST_F(CarDriving, TheTiltControlsSteerByTheDevicesLeanAtTheGyroSensitivity) {
  Built car = Make(VehicleType::Car, VehicleHandling{});
  // The fixture turns external input on; with it off, the driver takes its steering from the
  // device input set below.
  car.driver->useExternalInput = false;
  car.controller->canControl = true;
  ControllerSettings::Get().mobileInputType = 2;
  float steer[2];
  for (float sensitivity : {0.2f, 1.0f}) {
    ControllerSettings::Get().gyroSensitivity = sensitivity;
    engine::Input::SetAcceleration({0.3f, 0, -0.95f});
    Seconds(1);
    // The lean is the same in both rounds, so only the sensitivity can change the result. Index 0
    // holds the low setting and 1 the high one.
    steer[sensitivity > 0.5f] = car.controller->drive.steerInput;
  }
  EXPECT_GT(steer[0], 0.1f);
  EXPECT_GT(steer[1], steer[0]);
  engine::Input::SetAcceleration({0, 0, -1});
  Seconds(1);
  EXPECT_NEAR(car.controller->drive.steerInput, 0, 1e-3f);
}

}  // namespace
}  // namespace platform::testing
