#pragma once
// The synthesisers' noise source: a small deterministic xorshift, so the same recipe
// always sounds the same.
#include <cstdint>

namespace desktop {

struct SynthNoise {
  std::uint32_t state;
  explicit SynthNoise(std::uint32_t seed) : state(seed * 2654435761u + 1) {}
  // The next sample, in [-1, 1).
  float operator()() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

}  // namespace desktop
