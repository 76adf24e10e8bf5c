#pragma once
// Small numeric helpers the game logic uses, on floats and glm vectors.
#include <glm/vec3.hpp>

namespace engine::math {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

float Clamp(float value, float min, float max);
float Clamp01(float value);
float Lerp(float a, float b, float t);  // t clamped to 0..1
// Moves `current` toward `target` by at most `maxDelta`, never passing it.
float StepToward(float current, float target, float maxDelta);
glm::vec3 StepToward(const glm::vec3& current, const glm::vec3& target, float maxDistance);
// Shortest signed difference between two angles in degrees, -180..180.
float DeltaAngle(float current, float target);
float Repeat(float t, float length);
// A critically damped spring toward `target`; `velocity` is kept by the caller.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity,
                     float smoothTime, float deltaTime, float maxSpeed = 1e30f);
// Rounds to the nearest whole number, exact halves to the even neighbour (12.5 -> 12).
int RoundToInt(float value);
float Sign(float value);  // 1 for zero and positive values, -1 for negative

}  // namespace engine::math
