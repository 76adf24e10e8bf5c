/*
 * Checks the sleep calculation on its own, then through a limiter component ticked by a booted
 * engine.
 */
#include "settings/frame_rate_limiter.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/scene.h"

namespace {

TEST(FrameRateLimiter, SleepsWhatIsLeftOfTheFrameBelowSixtyAndClampsAtFour) {
  struct Case {
    float maxFrames, frameSeconds;
    int sleepMs;
  };
  // The sleep is 1000 / maxFrames minus the time used, cut to whole milliseconds and not below 0:
  // at 30 with 10 ms used, 33.3 - 10 gives 23. From 60 up there is no sleep.
  for (const Case& c : {Case{9999, 0, 0},
                        {60, 0, 0},
                        {59, 0, 16},
                        {30, 0.010f, 23},
                        {30, 0.05f, 0},
                        {4, 0, 250},
                        {20, 0.0499f, 0}})
    EXPECT_EQ(gravelon::FrameRateLimiter::SleepMilliseconds(c.maxFrames, c.frameSeconds), c.sleepMs)
        << c.maxFrames << " " << c.frameSeconds;

  engine::Engine engine;
  gravelon::FrameRateLimiter* limiter = nullptr;
  engine::Scenes::Register(0, "T", [&](engine::Scene& s) {
    limiter = &s.CreateRoot("Limiter").Add<gravelon::FrameRateLimiter>();
  });
  engine.Boot();
  std::vector<int> slept;
  limiter->sleep = [&](int ms) { slept.push_back(ms); };
  engine.Tick(0.1f);  // the default never limits
  // Raised to 4 on the tick, so a frame lasts 250 ms; 100 are used and 150 slept.
  limiter->MaxFrames = 1;
  engine.Tick(0.1f);
  EXPECT_FLOAT_EQ(limiter->MaxFrames, 4);
  EXPECT_EQ(slept, std::vector<int>{150});
}

}  // namespace
