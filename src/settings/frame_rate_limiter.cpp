#include "settings/frame_rate_limiter.h"

#include <chrono>
#include <thread>

#include "engine/game_clock.h"

namespace gravelon {

int FrameRateLimiter::SleepMilliseconds(float maxFrames, float frameSeconds) {
  if (maxFrames >= 60) return 0;
  const float left = 1000.0f / maxFrames - frameSeconds * 1000.0f;
  return left > 0 ? static_cast<int>(left) : 0;
}

void FrameRateLimiter::SleepOnThisThread(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void FrameRateLimiter::OnFrame() {
  // Below 4 frames a second the game could no longer be played.
  if (MaxFrames < 4) MaxFrames = 4;
  // Real frame time: a paused game (time scale 0) keeps its cap.
  const int ms = SleepMilliseconds(MaxFrames, engine::GameClock::realFrameSeconds());
  if (ms > 0 && sleep) sleep(ms);
}

}  // namespace gravelon
