// A motorcycle on two raycast wheels: balanced by its roll controller, leaning no
// further than its rider's limit, falling only when pushed past it, and back up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/vehicle/driving_fixture.h"

namespace platform::testing {
namespace {

using MotorcycleDriving = DrivingTest;

// Sets the whole velocity at once, along the +Z that Make's vehicles face, so any settling motion
// is replaced. The argument is in km/h and the body takes m/s: 50 becomes about 13.9.
template <class B>
void Launch(const B& b, float kmh) {
  b.driver->template Get<engine::Rigidbody>()->set_velocity({0, 0, kmh / 3.6f});
}

TEST_F(MotorcycleDriving, At50WithNoInputItStaysUprightForTenSeconds) {
  Built bike = Make(VehicleType::Motorcycle, Bike(), {0, 0, 0}, 200, 2000, 250);
  Launch(bike, 50);
  float worst = 0;
  // 500 ticks of 0.02 s make the ten seconds. Sampling the lean on each tick means that a wobble
  // which recovers later still counts.
  for (int i = 0; i < 500; ++i) {
    Frames(1);
    worst = std::max(worst, std::abs(bike.driver->lean()));
  }
  EXPECT_LT(worst, 3);
  EXPECT_FALSE(bike.controller->drive.crashed);
  EXPECT_TRUE(bike.controller->drive.grounded);
  EXPECT_NEAR(bike.driver->transform().position().x, 0, 1);  // it ran straight
}

TEST_F(MotorcycleDriving, LeanNeverPassesTheRidersLimitAtFullLock) {
  struct Case {
    float maxLean, kmh;
  };
  const Case cases[] = {{31, 40}, {31, 90}, {50, 40}, {50, 90}, {50, 140}};
  // The bikes start 8 m apart, at x = -16, -8, 0, 8 and 16, so each case sets off from its own
  // strip of ground.
  float x = -16;
  for (const Case& c : cases) {
    VehicleHandling h = Bike();
    h.maxLean = c.maxLean;
    Built bike = Make(VehicleType::Motorcycle, h, {x, 0, 0}, 200, 2000, 250);
    x += 8;
    Launch(bike, c.kmh);
    bike.driver->externalInput.vertical = 0.4f;
    bike.driver->externalInput.steer = 1;
    float worst = 0;
    for (int i = 0; i < 150; ++i) {
      Frames(1);
      worst = std::max(worst, std::abs(bike.driver->lean()));
    }
    EXPECT_LE(worst, c.maxLean) << c.maxLean << "° at " << c.kmh << " km/h";
    // The lower bound stops a bike that hardly leans from passing: a limit of 31 demands more than
    // 15.5 degrees, and 50 more than 25.
    EXPECT_GT(worst, c.maxLean * 0.5f) << "it leans into the turn";
    EXPECT_FALSE(bike.controller->drive.crashed);
    // The next Make ticks the same engine, so a finished bike, whose throttle and steering are
    // still held, is switched off first.
    bike.driver->entity().SetActive(false);
  }
}

TEST_F(MotorcycleDriving, PushedPastItsLimitItCrashesAndIsBackUprightSoonAfter) {
  Built bike = Make(VehicleType::Motorcycle, Bike(), {0, 0, 0}, 200, 2000, 250);
  int unseated = 0, reseated = 0;
  bike.driver->DisableRagdoll = [&] { ++unseated; };
  bike.driver->EnableRagdoll = [&] { ++reseated; };
  Launch(bike, 40);
  Frames(10);
  // A spin about Z, the direction of travel, is a pure roll. The ten frames before it let the bike
  // run upright first.
  bike.driver->Get<engine::Rigidbody>()->set_angularVelocity({0, 0, -20});
  // -1 stands for "not seen yet". A crash on the first tick gives 0, which is why the check below
  // accepts zero.
  float fellAt = -1;
  for (int i = 0; i < 100 && fellAt < 0; ++i) {
    Frames(1);
    if (bike.controller->drive.crashed) fellAt = i * 0.02f;
  }
  // This has to end the test: for a bike that never fell, the next loop would see "not crashed" on
  // its first tick and report a recovery.
  ASSERT_GE(fellAt, 0) << "never crashed";
  EXPECT_EQ(unseated, 1);
  int back = -1;
  // Counts ticks from the crash, for at most 6 s. Being down longer than 1.5 s takes about 75 of
  // them.
  for (int i = 0; i < 300 && back < 0; ++i) {
    Frames(1);
    if (!bike.controller->drive.crashed) back = i;
  }
  ASSERT_GE(back, 0) << "never back up";
  EXPECT_GT(back * 0.02f, 1.5f);  // a few seconds, not at once
  EXPECT_EQ(reseated, 1);
  Seconds(1);
  EXPECT_GT(bike.driver->transform().up().y, 0.95f);
  EXPECT_TRUE(bike.controller->drive.grounded);
}

TEST_F(MotorcycleDriving, AHardImpactUnseatsTheRider) {
  Box("Wall", {0, 1, 25}, {10, 2, 1}, 0.6f);
  Built bike = Make(VehicleType::Motorcycle, Bike(), {0, 0, 0}, 200, 2000, 250);
  int unseated = 0;
  bike.driver->DisableRagdoll = [&] { ++unseated; };
  Launch(bike, 70);
  // The wall's near face is at z = 24.5, and 70 km/h is about 19.4 m/s, so the bike arrives well
  // within these 2 s. The loop stops on the tick of the crash, by which time the hook must have
  // run.
  for (int i = 0; i < 100 && !bike.controller->drive.crashed; ++i) Frames(1);
  EXPECT_TRUE(bike.controller->drive.crashed);
  EXPECT_EQ(unseated, 1);
}

TEST_F(MotorcycleDriving, AWheelieRidesOnTheRearAndKeepsTheRiderGrounded) {
  Built bike = Make(VehicleType::Motorcycle, Bike(), {0, 0, 0}, 200, 2000, 250);
  Launch(bike, 30);
  bike.driver->externalInput.vertical = 1;
  bike.driver->externalInput.wheelie = 1;
  // One tick with both wheels in the air clears alwaysSomeWheel for good, while a single tick on
  // the rear wheel alone is enough to set wheelie.
  bool wheelie = false, alwaysSomeWheel = true;
  float tilt = 0;
  for (int i = 0; i < 100; ++i) {
    Frames(1);
    const DriveState& d = bike.controller->drive;
    alwaysSomeWheel = alwaysSomeWheel && d.anyWheelGrounded;
    if (d.rearContact && !d.frontContact) wheelie = true;
    tilt = std::min(tilt, d.tilt);
  }
  EXPECT_TRUE(wheelie);
  EXPECT_TRUE(alwaysSomeWheel);
  EXPECT_LT(tilt, -0.2f);  // nose up
  // Read after the last tick, so the front is still up after 2 s. It also shows that grounded asks
  // for more than anyWheelGrounded, which held throughout.
  EXPECT_FALSE(bike.controller->drive.grounded);
}

TEST_F(MotorcycleDriving, TheFrontBrakeStoppiesASportBikeButNeverAChopper) {
  // Both bikes get the same speed and brake; only canStoppie and the starting strip differ, so a
  // different outcome comes from the flag.
  for (bool chopper : {false, true}) {
    VehicleHandling h = Bike();
    h.canStoppie = !chopper;
    Built bike = Make(VehicleType::Motorcycle, h, {chopper ? 8.0f : -8.0f, 0, 0}, 200, 2000, 250);
    Launch(bike, 70);
    bike.driver->externalInput.frontBrake = 1;
    bool stoppie = false;
    float tilt = 0;
    for (int i = 0; i < 80; ++i) {
      Frames(1);
      const DriveState& d = bike.controller->drive;
      if (d.frontContact && !d.rearContact) stoppie = true;
      // Nose down is positive here, the opposite of the wheelie, so the largest value is kept.
      tilt = std::max(tilt, d.tilt);
    }
    EXPECT_EQ(stoppie, !chopper);
    if (!chopper) EXPECT_GT(tilt, 0.2f);
    bike.driver->entity().SetActive(false);
  }
}

}  // namespace
}  // namespace platform::testing
