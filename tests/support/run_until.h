#pragma once
// Runs a headless game's frames for tests that wait on it, with real sockets and servers
// behind it. The game's clock runs ahead of the wall clock while the game waits on nothing
// that comes in real time (engine/real_time_waits.h): its fades and waits pass without
// costing real seconds. While it awaits an answer (or a room streams vehicles), frames
// follow the wall clock, so that the answer arrives within the same game time as in play
// and the timeouts waiting for it count real seconds.
#include <chrono>
#include <functional>
#include <thread>

#include "engine/main_thread.h"
#include "engine/real_time_waits.h"
#include "runner/session.h"

namespace gravelon::testing {

// The frame a game that waits on nothing advances by, as the fixtures' Frames() do.
inline constexpr float kFastFrameSeconds = 1.0f / 60;

// Ticks `session` until `done` holds; false when `seconds` of game time pass first. Each
// frame lasts kFastFrameSeconds and follows at once while nothing is waited on, else the
// real time since the previous frame.
inline bool RunUntil(runner::Session& session, const std::function<bool()>& done, float seconds) {
  using Clock = std::chrono::steady_clock;
  double elapsed = 0;
  auto last = Clock::now();
  while (!done()) {
    if (elapsed >= seconds) return false;
    float dt = kFastFrameSeconds;
    if (engine::WaitingOnRealTime()) {
      // Woken early by the answer's arrival on the main thread's queue.
      engine::MainThread::WaitForWork(std::chrono::milliseconds(2));
      dt = std::chrono::duration<float>(Clock::now() - last).count();
    } else {
      // The threads that serve the game (its server, its links) get the core meanwhile.
      std::this_thread::yield();
    }
    last = Clock::now();
    session.Tick(dt);
    elapsed += dt;
  }
  return true;
}

}  // namespace gravelon::testing
