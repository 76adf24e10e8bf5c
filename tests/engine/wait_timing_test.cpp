// Timed waits end on the first frame whose clock reaches their end, also when the frame
// times add up to it exactly and after hours of play.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/game_clock.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/sequence.h"

namespace {

struct Host : engine::Component {};

// Coroutine that writes through endedFrame when it resumes, so the int it refers to must outlive
// the sequence; the other two parameters are copied into the coroutine.
engine::Sequence WaitThenNote(bool realtime, float seconds, int& endedFrame) {
  co_await (realtime ? engine::WaitRealtime(seconds) : engine::WaitSeconds(seconds));
  endedFrame = engine::GameClock::frameNumber();
}

TEST(WaitTiming, AWaitLastsTheFramesItsTimeCoversNoMore) {
  struct Case {
    float dt, seconds;
    int frames;
  };
  // The expected count is the wait divided by the frame time, rounded up: 0.04 s at 60 a second is
  // 2.4 frames, so 3, while 0.05 s is 3 and must not slip to 4.
  const Case cases[] = {
      {1.0f / 60, 0.05f, 3}, {1.0f / 60, 1.0f, 60}, {1.0f / 60, 0.04f, 3},
      {1.0f / 50, 0.1f, 5},  {1.0f / 30, 0.1f, 3},  {0.1f, 0.5f, 5},
  };
  // Five hours is 18000 s, where neighbouring floats lie about 0.002 s apart.
  for (const double clock : {0.0, 5 * 3600.0})
    for (const bool realtime : {false, true})
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "clock " << clock << (realtime ? " realtime" : "")
                                        << " dt " << c.dt << " wait " << c.seconds);
        engine::Engine engine;
        Host* host = nullptr;
        engine::Scenes::Register(
            0, "Test", [&](engine::Scene& s) { host = &s.CreateRoot("Host").Add<Host>(); });
        engine.Boot();
        engine.time().time = engine.time().unscaledTime = clock;
        engine.Tick(c.dt);
        int ended = -1;
        const int started = engine::GameClock::frameNumber();
        host->StartSequence(WaitThenNote(realtime, c.seconds, ended));
        // Bounded at twice the expected frames: a wait that never ends leaves ended at -1 and
        // fails the check.
        for (int i = 0; i < c.frames * 2 && ended < 0; ++i) engine.Tick(c.dt);
        EXPECT_EQ(ended - started, c.frames);
      }
}

}  // namespace
