/*
 * Steps an automatic gearbox and turns throttle into force at the driven wheels. Each step first
 * settles the gear or counts down a running shift, then derives engine speed from wheel speed and
 * ratio, and last computes the force, which stays zero during a shift. Gear, shift timer and rpm
 * carry over between steps, so each vehicle needs its own instance.
 */
#include "platform/vehicle/powertrain.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float kRadPerSecToRpm = 60.0f / (2.0f * 3.14159265f);
// Shift up near the red line, down when the engine would bog.
constexpr float kUpshiftShare = 0.92f;
constexpr float kDownshiftShare = 0.45f;

// At 36 km/h a 0.34 m wheel turns at 29.4 rad/s; a ratio of 10 makes that about 2809 rpm.
float EngineRpm(const PowertrainSetup& setup, float wheelSpeedKmh, float ratio) {
  const float wheelRadPerSec = std::abs(wheelSpeedKmh) / 3.6f / std::max(setup.wheelRadius, 0.05f);
  return wheelRadPerSec * ratio * kRadPerSecToRpm;
}

}  // namespace

float TorqueCurve(float rpm, float minRpm, float maxRpm) {
  const float span = std::max(maxRpm - minRpm, 1.0f);
  const float t = std::clamp((rpm - minRpm) / span, 0.0f, 1.0f);
  // 0.7 at idle, 1 at t = 0.6, 0.8 at the red line.
  const float d = t - 0.6f;
  return std::max(0.3f, 1.0f - (d < 0 ? 0.83f : 1.25f) * d * d);
}

Powertrain::Output Powertrain::Step(const PowertrainSetup& setup, float wheelSpeed, float throttle,
                                    bool reverse, float seconds) {
  Output out;
  const int topGear = static_cast<int>(setup.gears.size());
  if (topGear == 0) return out;
  // Reverse engages at once and drops any shift in progress; leaving it goes straight to first.
  if (reverse) {
    gear_ = targetGear_ = -1;
    shiftTimer_ = 0;
  } else if (gear_ < 0) {
    gear_ = targetGear_ = 1;
  }

  if (shiftTimer_ > 0) {
    shiftTimer_ -= seconds;
    if (shiftTimer_ <= 0) {
      gear_ = targetGear_;
      out.shifted = true;
    }
  } else if (gear_ > 0) {
    const float rpmNow = EngineRpm(setup, wheelSpeed, setup.gears[gear_ - 1]);
    int wanted = gear_;
    // With maxRpm 7000 it shifts up above 6440 rpm, and down below 3150 only if the lower gear
    // would turn under 5796. That gap keeps a downshift from triggering an upshift straight away.
    if (rpmNow > kUpshiftShare * setup.maxRpm && gear_ < topGear && throttle > 0.05f)
      wanted = gear_ + 1;
    else if (gear_ > 1 &&
             EngineRpm(setup, wheelSpeed, setup.gears[gear_ - 1]) <
                 kDownshiftShare * setup.maxRpm &&
             EngineRpm(setup, wheelSpeed, setup.gears[gear_ - 2]) <
                 kUpshiftShare * setup.maxRpm * 0.9f)
      wanted = gear_ - 1;
    if (wanted != gear_) {
      targetGear_ = wanted;
      // Down shifts are quick (no power is being asked for); up shifts cut the drive.
      shiftTimer_ = wanted > gear_ ? setup.shiftSeconds : 0.05f;
    }
  }

  const bool inShift = shiftTimer_ > 0;
  const float ratio = gear_ < 0 ? setup.reverseRatio : setup.gears[std::max(gear_, 1) - 1];
  // A slipping clutch holds the engine above idle at a standstill.
  const float wheelRpm = EngineRpm(setup, wheelSpeed, ratio);
  const float launchRpm =
      setup.minRpm + (setup.maxRpm - setup.minRpm) * 0.35f * std::min(throttle, 1.0f);
  float rpm = std::max({wheelRpm, setup.minRpm, gear_ == 1 || gear_ < 0 ? launchRpm : 0.0f});
  // Closes half the remaining gap each step, so the reported rpm glides instead of jumping.
  if (inShift) rpm = std::max(setup.minRpm, rpm_ - (rpm_ - rpm) * 0.5f);
  rpm_ = std::min(rpm, setup.maxRpm * 1.02f);
  out.rpm = rpm_;
  if (inShift || throttle <= 0) return out;
  // Past the red line the limiter cuts in.
  const float limiter =
      std::clamp((setup.maxRpm * 1.02f - wheelRpm) / (setup.maxRpm * 0.04f), 0.0f, 1.0f);
  // The limiter reads the uncapped wheel rpm: with maxRpm 7000 it passes everything up to 6860,
  // half at 7000 and nothing from 7140.
  const float torque =
      setup.maxTorque * TorqueCurve(rpm_, setup.minRpm, setup.maxRpm) * throttle * limiter;
  out.wheelForce = torque * ratio * setup.efficiency / std::max(setup.wheelRadius, 0.05f);
  if (gear_ < 0) out.wheelForce = -out.wheelForce;
  return out;
}

}  // namespace platform
