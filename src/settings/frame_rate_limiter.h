#pragma once
// An optional cap on the frame rate: below 60 frames per second it blocks the main
// thread, in each frame's update, for what is left of that frame's share of a second.
#include <functional>

#include "engine/object.h"

namespace gravelon {

class FrameRateLimiter : public engine::Component {
 public:
  float MaxFrames = 9999;  // frames per second; 60 or more never limits

  // How long to block after a frame that took `frameSeconds`: 1000 / maxFrames minus the
  // frame time in milliseconds, truncated; 0 when nothing is left or at 60 and above.
  static int SleepMilliseconds(float maxFrames, float frameSeconds);

  // Blocks the main thread; tests put a recorder here instead of the clock.
  std::function<void(int milliseconds)> sleep = SleepOnThisThread;
  static void SleepOnThisThread(int milliseconds);

  void OnFrame() override;
};

}  // namespace gravelon
