#pragma once
// Coin arithmetic. A balance is an int, as the profile stores it; adding a reward near
// the top or spending more than is left must neither wrap around nor go below zero.
// Every change of a balance, and of a count or score that becomes one ("PlayerEvents",
// "MyVehcileCount", the game score's parts), goes through AddCoins; scripts/check-source
// refuses a plain += or + on them.
#include <algorithm>
#include <climits>
#include <cstdint>

namespace gravelon {

// `balance` + `change` (negative to spend), held within 0..INT_MAX: a reward past the
// top leaves INT_MAX, a charge past zero (or a balance stored negative) leaves 0.
constexpr int AddCoins(int balance, int change) {
  const std::int64_t sum = std::int64_t{balance} + change;
  return static_cast<int>(std::clamp<std::int64_t>(sum, 0, INT_MAX));
}

}  // namespace gravelon
