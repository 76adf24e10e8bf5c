#include "platform/vehicle/tyre_model.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
constexpr float kRad2Deg = 57.2957795f;
// The curve's shape factor: the force falls a little past the peak, as a real tyre's.
constexpr float kCurveShape = 1.4f;
// Below this speed (m/s) a tyre grips like static friction: it takes whatever force
// stops its contact, up to its peak.
constexpr float kStaticSpeed = 1.0f;
// The share of the peak traction control lets the drive have.
constexpr float kTractionShare = 0.85f;
// However heavily a load-sensitive tyre is loaded, it keeps this share of its grip.
constexpr float kLeastLoadGrip = 0.5f;
}  // namespace

TyreOutput TyreForce(const TyreInput& in) {
  TyreOutput out;
  if (in.load <= 0) return out;
  float grip = in.grip;
  if (in.loadSensitivity > 0 && in.restLoad > 0)
    grip *= std::clamp(1 - in.loadSensitivity * (in.load / in.restLoad - 1), kLeastLoadGrip,
                       1 + in.loadSensitivity);
  const float peak = grip * in.load;
  const float sidePeak = in.sideLoad > 0 ? std::min(peak, grip * in.sideLoad) : peak;
  const float sliding = peak * in.slidingGrip;
  const float speed = std::abs(in.forwardSpeed);
  const float slip = std::atan2(in.sideSpeed, std::max(speed, 0.5f));
  out.slipAngle = slip * kRad2Deg;

  // Side force: the slip-angle curve, never more than stops the sideways slide within
  // the sub-step; at a crawl, whatever holds the tyre still (gravity included).
  const float holdSide = -in.massShare * (in.sideSpeed / in.seconds + in.slopeSide);
  float side = 0;
  if (speed < kStaticSpeed) {
    side = std::clamp(holdSide, -sidePeak, sidePeak);
  } else {
    side = -sidePeak * std::sin(kCurveShape * std::atan(in.stiffness * slip));
    const float stop = std::abs(holdSide);
    side = std::clamp(side, -stop, stop);
  }

  // Along the heading: the drive, less the brake against the roll. A braked tyre at a
  // crawl holds still instead, so braking at a standstill never jitters.
  float wanted = in.driveForce;
  bool braking = false;
  if (in.brakeForce > 0) {
    const float hold = -in.massShare * (in.forwardSpeed / in.seconds + in.slopeForward);
    if (speed < kStaticSpeed && std::abs(hold) <= in.brakeForce) {
      wanted = hold;
    } else {
      const float rollSign = in.forwardSpeed >= 0 ? 1.0f : -1.0f;
      const float stop = in.massShare * speed / in.seconds;
      wanted = in.driveForce - rollSign * std::min(in.brakeForce, stop);
      braking = wanted * rollSign < 0;
    }
  }

  // Traction control holds the drive under its peak slip, leaving more of the circle to
  // the side force so that a car under power still steers. It holds any drive past that
  // share, not only one past the peak: a drive just under the peak would pull harder
  // than a stronger one held back, and more torque would accelerate less.
  if (!braking && in.tractionControl && std::abs(wanted) > kTractionShare * peak)
    wanted = std::copysign(kTractionShare * peak, wanted);
  if (std::abs(wanted) > peak) {
    if (braking && in.antiLock) {
      // The aid holds the tyre under its peak slip.
      wanted = std::copysign(peak * 0.95f, wanted);
    } else if (braking) {
      // A locked wheel slides along its velocity; steering is lost.
      out.locked = true;
      const float v = std::hypot(in.forwardSpeed, in.sideSpeed);
      const float f = std::min(sliding, in.massShare * v / in.seconds);
      if (v > 1e-4f) {
        out.forward = -f * in.forwardSpeed / v;
        out.side = -f * in.sideSpeed / v;
      }
      out.slipSpeed = v;
      return out;
    } else {
      // A spinning tyre pushes at the sliding grip and keeps little side grip.
      out.spinning = true;
      out.forward = std::copysign(sliding * 0.9f, wanted);
      const float left = std::sqrt(std::max(0.0f, sliding * sliding - out.forward * out.forward));
      out.side = std::clamp(side, -left, left);
      out.slipSpeed = 2.0f + std::abs(in.sideSpeed);
      return out;
    }
  }
  // The friction circle: the side force gets what the longitudinal leaves.
  const float left = std::sqrt(std::max(0.0f, peak * peak - wanted * wanted));
  out.forward = wanted;
  out.side = std::clamp(side, -left, left);
  // Past the curve's peak the tyre slides sideways and squeals.
  const float peakSlip = std::tan(3.14159265f / (2 * kCurveShape)) / in.stiffness;
  if (std::abs(slip) > peakSlip) out.slipSpeed = std::abs(in.sideSpeed);
  return out;
}

}  // namespace platform
