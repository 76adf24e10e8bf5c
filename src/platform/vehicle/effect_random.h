#pragma once
// The jitter the vehicle effects scatter their particles with: a small xorshift each
// effect keeps its own state for, so effects never share or lock a generator.
#include <cstdint>

namespace platform {

// Advances `state` (never 0) and returns a value in [0, 1].
inline float NextEffectRandom(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return static_cast<float>(state & 0xffffff) / static_cast<float>(0xffffff);
}

}  // namespace platform
