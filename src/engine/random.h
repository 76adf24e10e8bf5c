#pragma once
// Seedable random numbers for the game logic (one generator, main thread).
#include <cstdint>
#include <glm/vec3.hpp>

namespace engine::Random {

void InitState(std::uint32_t seed);
// min <= n < max (min when max <= min).
int Range(int min, int max);
// min <= x <= max.
float Range(float min, float max);
float value();  // 0..1 inclusive
glm::vec3 insideUnitSphere();

}  // namespace engine::Random
