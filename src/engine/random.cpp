/*
 * Every function here draws from one shared Mersenne Twister, so the order of calls decides which
 * numbers each caller gets. A session reset puts the generator back to its default seed.
 */
#include "engine/random.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <random>

#include "engine/session_resets.h"

namespace engine::Random {
namespace {
constexpr std::uint32_t kDefaultSeed = 0x9e3779b9u;
std::mt19937& Gen() {
  static std::mt19937 gen(kDefaultSeed);
  return gen;
}
[[maybe_unused]] const bool kSessionReset =
    SessionResets::Add("random", [] { Gen().seed(kDefaultSeed); });
// 0..1 inclusive of both ends, from 24 random bits.
float Unit() { return static_cast<float>(Gen()() >> 8) / static_cast<float>((1u << 24) - 1); }
}  // namespace

void InitState(std::uint32_t seed) { Gen().seed(seed); }

int Range(int min, int max) {
  if (max <= min) return min;
  // Widened to 64 bits because max - min can overflow an int. Range(3, 7) gives a span of 4, draws
  // 0..3 and returns 3..6.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  std::uniform_int_distribution<std::uint64_t> d(0, span - 1);
  return static_cast<int>(min + static_cast<std::int64_t>(d(Gen())));
}

float Range(float min, float max) { return min + (max - min) * Unit(); }
float value() { return Unit(); }

glm::vec3 insideUnitSphere() {
  // Draws points in the cube from -1 to 1 until one lies in the sphere, about half of them, so the
  // number of draws varies.
  for (;;) {
    glm::vec3 p{Unit() * 2 - 1, Unit() * 2 - 1, Unit() * 2 - 1};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace engine::Random
