#include "platform/vehicle/bike_balance.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {
constexpr float kDeg2Rad = 0.0174532925f;
constexpr float kGravity = 9.81f;
// Below this speed the bike is held upright rather than balanced by its lean.
constexpr float kAssistSpeed = 12 / 3.6f;
// The roll spring: a stiff, slightly over-damped response (ω = 9 rad/s).
constexpr float kStiffness = 81, kDamping = 20, kIntegral = 15;
constexpr float kSmoothing = 0.12f;  // s, of the wanted lean
// Short of the rider's limit, so the overshoot of the spring stays inside it.
constexpr float kLeanMargin = 0.85f;
}  // namespace

float MaxBikeSteer(float speed, float wheelbase, float maxLean, float caster, float fullLock) {
  const float v2 = std::max(speed * speed, 1e-3f);
  const float s =
      wheelbase * std::tan(maxLean * kDeg2Rad) * kGravity / (v2 * std::cos(caster * kDeg2Rad));
  if (s >= 1) return fullLock;
  return std::min(fullLock, std::asin(s) / kDeg2Rad);
}

float BikeBalance::Step(const Input& in) {
  const float limit = in.maxLean * kLeanMargin;
  float target = std::clamp(in.groundLean, -limit, limit);
  // Slow: upright.
  const float assist = std::clamp(1 - in.speed / kAssistSpeed, 0.0f, 1.0f);
  target *= 1 - assist;
  const float k = std::min(1.0f, in.seconds / kSmoothing);
  wanted_ += (target - wanted_) * k;
  const float error = wanted_ - in.lean;
  integral_ = std::clamp(integral_ + error * in.seconds, -5.0f, 5.0f);
  const float gain = 1 + assist;  // the assist is firmer than the balance
  return gain * (kStiffness * error + kIntegral * integral_) - kDamping * in.leanRate;
}

}  // namespace platform
