#pragma once
// The time the identity checks judge expiry and cache age by; tests inject their own.
#include <chrono>
#include <functional>

namespace server::identity {

using WallClock = std::function<std::chrono::system_clock::time_point()>;

inline WallClock SystemWallClock() {
  return [] { return std::chrono::system_clock::now(); };
}

}  // namespace server::identity
