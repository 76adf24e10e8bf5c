/*
 * Scalar and vector helpers for clamping, wrapping, stepping and damping. They keep no state:
 * SmoothDamp carries its velocity in the caller's variable, which must be passed back on the next
 * call.
 */
#include "engine/math_functions.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace engine::math {

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float Repeat(float t, float length) {
  // floor makes negatives wrap upwards: Repeat(-30, 360) is -30 + 360 = 330. The clamp absorbs
  // rounding error; length must be above 0.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  // Picks the shorter way round: from 10 to 350 the wrapped 340 becomes -20.
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float StepToward(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

glm::vec3 StepToward(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
  const glm::vec3 d = target - current;
  const float len = glm::length(d);
  // The zero test matters when maxDistance is negative, as d / len would then divide by zero.
  if (len <= maxDistance || len == 0.0f) return target;
  return current + d / len * maxDistance;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x) without calling it.
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  const float original = target;
  const float maxChange = maxSpeed * smoothTime;
  // Limits the distance chased, and so the speed; original keeps the real target for the overshoot
  // test.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // With current 9 and target 10, a result of 10.2 is set to 10 and the velocity to 0.
  if ((original - current > 0.0f) == (out > original)) {  // do not overshoot
    out = original;
    velocity = dt > 0 ? (out - original) / dt : 0.0f;
  }
  return out;
}

// Each axis is damped alone, so maxSpeed limits each component, not the length of the move.
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime, float dt, float maxSpeed) {
  glm::vec3 out;
  for (int i = 0; i < 3; ++i)
    out[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, dt, maxSpeed);
  return out;
}

// The default rounding mode rounds halves to even.
int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
// Zero counts as positive.
float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

}  // namespace engine::math
