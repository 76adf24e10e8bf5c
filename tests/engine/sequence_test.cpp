/*
 * Checks when sequences start, wait, resume and end. A sequence runs inside StartSequence up to
 * its first wait, and later ticks of the engine carry it on. The sequences write to locals of the
 * test through references, so the tests can read their progress between frames, and those locals
 * must outlive the sequence's last resume.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/game_clock.h"
#include "engine/main_thread.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "engine/task.h"

namespace {

struct Host : engine::Component {};

class SequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Scenes::Register(
        0, "Test", [this](engine::Scene& s) { host = &s.CreateRoot("Host").Add<Host>(); });
    engine.Boot();
  }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine.Tick(dt);
  }
  engine::Engine engine;
  Host* host = nullptr;
};

engine::Sequence Steps(std::vector<std::string>& log) {
  log.push_back("begin");
  co_await engine::NextFrame();
  log.push_back("next frame");
  co_await engine::WaitSeconds(0.5f);
  log.push_back("waited");
}

TEST_F(SequenceTest, RunsAtOnceToItsFirstWaitThenResumesFromTheFrameLoop) {
  std::vector<std::string> log;
  host->StartSequence(Steps(log));
  EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
  Frames(1);
  EXPECT_EQ(log.back(), "next frame");
  Frames(4);  // 0.4 s of the 0.5 s wait
  EXPECT_EQ(log.size(), 2u);
  // The wait began in the first frame, so this fifth frame after it brings the count to 0.5 s.
  Frames(1);
  EXPECT_EQ(log.back(), "waited");
}

engine::Sequence Inner(int& value) {
  co_await engine::NextFrame();
  value = 1;
}
engine::Sequence Outer(int& value, bool& after) {
  co_await Inner(value);
  after = value == 1;
}

TEST_F(SequenceTest, AwaitingASequenceRunsItToItsEnd) {
  int value = 0;
  bool after = false;
  host->StartSequence(Outer(value, after));
  EXPECT_FALSE(after);
  // One frame is enough for both: Inner resumes and ends, and Outer goes on in that same frame.
  Frames(1);
  EXPECT_TRUE(after);
}

engine::Sequence Scaled(bool& done) {
  co_await engine::WaitSeconds(1);
  done = true;
}
engine::Sequence Realtime(bool& done) {
  co_await engine::WaitRealtime(1);
  done = true;
}

TEST_F(SequenceTest, ScaledWaitsStopWithTimeScaleAndRealtimeWaitsDoNot) {
  bool scaled = false, realtime = false;
  host->StartSequence(Scaled(scaled));
  host->StartSequence(Realtime(realtime));
  engine::GameClock::set_speed(0);
  // Twelve frames of 0.1 s pass the 1 s wait with some room for rounding. The realtime wait counts
  // the frame time given to Tick, unscaled, and not the wall clock, since the test takes far less
  // than a second.
  Frames(12);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(realtime);
  engine::GameClock::set_speed(1);
  Frames(11);
  EXPECT_TRUE(scaled);
}

engine::Sequence Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await engine::NextFrame();
  }
}

TEST_F(SequenceTest, EndsWithItsComponentAndWhenItsObjectIsDeactivated) {
  int ticks = 0;
  host->StartSequence(Forever(ticks));
  Frames(2);
  EXPECT_EQ(ticks, 3);
  // No frame runs between the two calls, so deactivating ends the sequence at once and activating
  // again does not bring it back.
  host->entity().SetActive(false);
  host->entity().SetActive(true);
  Frames(2);
  EXPECT_EQ(ticks, 3);

  host->StartSequence(Forever(ticks));
  engine::Destroy(host);
  Frames(3);
  EXPECT_EQ(ticks, 5);  // the start, and the frame in which the destroy was asked
}

// The task is taken by value, so the suspended sequence owns its own copy.
engine::Sequence AwaitTask(engine::Task<int> task, int& got) { got = (co_await task).value(); }

TEST_F(SequenceTest, ServiceTasksResumeOnTheMainThreadWithTheirResult) {
  engine::TaskSource<int> source;
  int got = 0;
  host->StartSequence(AwaitTask(source.task(), got));
  // Joined before the check, so the post is surely in the queue and a got of 0 means it waits for
  // a frame.
  std::thread([&source] { engine::MainThread::Post([&source] { source.SetResult(42); }); }).join();
  EXPECT_EQ(got, 0);  // nothing runs off the frame loop
  Frames(1);
  EXPECT_EQ(got, 42);
}

}  // namespace

namespace {

// g++ 12 destroys a capturing lambda written inside a co_await expression twice when the
// suspended sequence is ended (a compiler fault); the build uses clang++ for this reason.
engine::Sequence HoldsAShare(std::shared_ptr<int> share) {
  co_await engine::WaitUntil([share] { return false; });
}

TEST_F(SequenceTest, EndingASuspendedSequenceReleasesWhatItsWaitHolds) {
  auto share = std::make_shared<int>(1);
  host->StartSequence(HoldsAShare(share));
  EXPECT_GT(share.use_count(), 1);
  // Ending the sequence destroys its suspended state on the spot, both the parameter and the copy
  // in the lambda, so the count is back to 1 without a frame.
  host->StopAllSequences();
  EXPECT_EQ(share.use_count(), 1);
}

}  // namespace
