#pragma once
// Runs a headless game's frames at the pace of the wall clock, for tests that wait on
// real sockets or servers.
#include <chrono>
#include <functional>
#include <thread>

#include "runner/session.h"

namespace gravelon::testing {

// Ticks `session` with the real time since the last frame until `done` holds; false
// when `seconds` of wall-clock time pass first.
inline bool RunUntil(runner::Session& session, const std::function<bool()>& done, float seconds) {
  auto last = std::chrono::steady_clock::now();
  const auto limit = last + std::chrono::duration<float>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const auto now = std::chrono::steady_clock::now();
    session.Tick(std::chrono::duration<float>(now - last).count());
    last = now;
  }
  return true;
}

}  // namespace gravelon::testing
