/*
 * Checks the tyre force model and the powertrain as plain calculations, with no engine or scene
 * behind them. The tyre tests start from one shared input whose load times grip is 3000, change a
 * few fields, and compare the returned forces with that limit or with each other. Forward forces
 * are positive when they drive and negative when they brake. The powertrain test differs in that
 * its box keeps its gear between steps, so the order of its three phases matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/vehicle/powertrain.h"
#include "platform/vehicle/tyre_model.h"

namespace platform {
namespace {

// Load 3000 at grip 1 gives the 3000 friction limit used as a bound below. The other fields keep
// their defaults, and tests read slidingGrip and massShare back from the input instead of
// repeating their values.
TyreInput Rolling(float forward, float side = 0) {
  TyreInput in;
  in.load = 3000;
  in.grip = 1;
  in.forwardSpeed = forward;
  in.sideSpeed = side;
  return in;
}

TEST(TyreModel, BrakingBeyondGripLocksWithoutAbsAndHoldsThePeakWithIt) {
  TyreInput in = Rolling(20);
  in.brakeForce = 10000;
  const TyreOutput locked = TyreForce(in);
  EXPECT_TRUE(locked.locked);
  EXPECT_NEAR(locked.forward, -3000 * in.slidingGrip, 1);
  in.antiLock = true;
  const TyreOutput held = TyreForce(in);
  EXPECT_FALSE(held.locked);
  // Both forces are negative, so the smaller one brakes harder. The next check keeps it within the
  // 3000 limit.
  EXPECT_LT(held.forward, locked.forward);  // more braking than sliding gives
  EXPECT_GE(held.forward, -3000);
}

TEST(TyreModel, DrivingBeyondGripSpinsAndLosesSideGripUnlessTractionControlCaps) {
  // The side speed of 1 gives the tyre a side force to lose; without it the last comparison would
  // have nothing to measure.
  TyreInput in = Rolling(10, 1);
  in.driveForce = 8000;
  const TyreOutput spin = TyreForce(in);
  EXPECT_TRUE(spin.spinning);
  in.tractionControl = true;
  const TyreOutput capped = TyreForce(in);
  EXPECT_FALSE(capped.spinning);
  EXPECT_GT(std::abs(capped.side), std::abs(spin.side));
}

// An engine upgrade must never slow the car: the held drive does not fall as the engine
// asks more, through the peak and past it.
TEST(TyreModel, UnderTractionControlMoreDriveNeverPullsLess) {
  TyreInput in = Rolling(10);
  in.tractionControl = true;
  float last = 0;
  // The steps crowd around the limit of 3000, where a switch from free to capped drive would show
  // as a dip, then go to three times the limit.
  for (float wanted : {1500.0f, 2400.0f, 2700.0f, 2950.0f, 3000.0f, 3050.0f, 4000.0f, 9000.0f}) {
    in.driveForce = wanted;
    const TyreOutput out = TyreForce(in);
    EXPECT_FALSE(out.spinning) << wanted;
    EXPECT_GE(out.forward, last) << wanted;
    last = out.forward;
  }
  EXPECT_GT(last, 3000 * 0.8f);  // held near the peak, not far under it
}

TEST(TyreModel, SideForceOpposesTheSlipAndNeverLeavesTheFrictionCircle) {
  for (float side : {-8.0f, -1.0f, 0.5f, 6.0f}) {
    TyreInput in = Rolling(20, side);
    in.driveForce = 2000;
    const TyreOutput out = TyreForce(in);
    // A negative product means opposite signs: a slip of -8 must give a positive side force.
    EXPECT_LT(out.side * side, 0) << side;
    EXPECT_LE(std::hypot(out.forward, out.side), 3000 * 1.001f) << side;
  }
}

TEST(TyreModel, ABrakedTyreAtRestHoldsAgainstTheSlopeAndDoesNotPushBack) {
  TyreInput in = Rolling(0);
  in.brakeForce = 5000;
  in.slopeForward = -1.0f;  // gravity pulls backward down the slope
  const TyreOutput out = TyreForce(in);
  // The brake could give 5000 but may return only what balances the slope, massShare times 1. On
  // the flat that is zero, or the brake itself would set the car moving.
  EXPECT_NEAR(out.forward, in.massShare * 1.0f, 1);
  in.slopeForward = 0;
  EXPECT_NEAR(TyreForce(in).forward, 0, 1e-3f);
}

TEST(Powertrain, TorquePeaksMidRangeAndTheBoxShiftsUpAndDown) {
  // 800 + 0.6 × 6200 = 4520 rpm, 60% of the way from idle to the 7000 limit.
  const float peak = TorqueCurve(800 + 0.6f * 6200, 800, 7000);
  EXPECT_FLOAT_EQ(peak, 1);
  EXPECT_LT(TorqueCurve(800, 800, 7000), peak);
  EXPECT_LT(TorqueCurve(7000, 800, 7000), peak);

  PowertrainSetup setup;
  setup.gears = {12, 8, 5.5f, 4};
  Powertrain box;
  // Fifty steps of 0.02 s are one second, time for several shifts. The same box then slows down,
  // so its downshifts start from the gear reached here.
  for (int i = 0; i < 50; ++i) box.Step(setup, 130, 1, false, 0.02f);
  EXPECT_GE(box.gear(), 3);
  for (int i = 0; i < 50; ++i) box.Step(setup, 15, 0, false, 0.02f);
  EXPECT_EQ(box.gear(), 1);
  const auto reverse = box.Step(setup, -5, 1, true, 0.02f);
  EXPECT_EQ(box.gear(), -1);
  EXPECT_LT(reverse.wheelForce, 0);
}

}  // namespace
}  // namespace platform
