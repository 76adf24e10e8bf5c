/*
 * Checks how a call, answered through a TaskSource and awaited through its Task, ends: with a
 * result, an error, a cancel or a timeout. The first end holds, and later answers are refused or
 * dropped. The awaiting sequence resumes from the frame loop, so tests end the call, run a frame
 * and then look at the outcome. Tasks also keep the call alive: when the last copy goes, whether
 * held by a sequence, a component or a local, the call is cancelled.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "engine/game_clock.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/task.h"

namespace {

using engine::TaskResult;
using engine::TaskSource;
using engine::TaskStatus;

struct Host : engine::Component {};

// One host component in a booted scene, at 10 frames a second.
class TaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Scenes::Register(
        0, "Test", [this](engine::Scene& s) { host = &s.CreateRoot("Host").Add<Host>(); });
    engine.Boot();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(0.1f);
  }
  engine::Engine engine;
  Host* host = nullptr;
};

// Awaits `task` and keeps what came back.
engine::Sequence Await(engine::Task<std::string> task,
                       std::optional<TaskResult<std::string>>& out) {
  // The optional stays empty until the await returns, so a test can tell a call still running from
  // one that failed.
  out = co_await task;
}

engine::Sequence AwaitWithTimeout(engine::Task<std::string> task, float seconds,
                                  std::optional<TaskResult<std::string>>& out) {
  out = co_await task.WithTimeout(seconds);
}

TEST_F(TaskTest, EachWayACallEndsReachesTheAwaitingSequence) {
  struct Case {
    const char* name;
    // Gets both ends of the call, because an answer or error comes through the source while a
    // cancel comes through the task.
    void (*end)(TaskSource<std::string>&, engine::Task<std::string>&);
    TaskStatus status;
    std::string value, error;
  };
  const Case cases[] = {
      {"answered", [](auto& s, auto&) { EXPECT_TRUE(s.SetResult("profile")); }, TaskStatus::Ok,
       "profile", ""},
      {"failed", [](auto& s, auto&) { EXPECT_TRUE(s.SetError("HTTP 503")); }, TaskStatus::Failed,
       "", "HTTP 503"},
      {"cancelled", [](auto&, auto& t) { t.Cancel(); }, TaskStatus::Cancelled, "", "cancelled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TaskSource<std::string> source;
    auto task = source.task();
    std::optional<TaskResult<std::string>> got;
    host->StartSequence(Await(task, got));
    Frames(2);
    EXPECT_FALSE(got);
    c.end(source, task);
    Frames(1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status(), c.status);
    EXPECT_EQ(got->ok(), c.status == TaskStatus::Ok);
    // value() throws when the call did not succeed, so it is read for the answered case alone.
    if (got->ok()) EXPECT_EQ(got->value(), c.value);
    EXPECT_EQ(got->error(), c.error);
    EXPECT_TRUE(source.done());
  }
}

TEST_F(TaskTest, AnAnswerPostedFromAServiceThreadArrivesOnTheMainThreadInTheNextFrame) {
  TaskSource<std::string> source;
  std::optional<TaskResult<std::string>> got;
  host->StartSequence(Await(source.task(), got));
  // The thread works on its own copy of the source, which refers to the same call, so the answer
  // reaches the task taken from the original.
  std::thread([copy = source] { copy.PostResult("from the worker"); }).join();
  EXPECT_FALSE(got);  // nothing runs off the frame loop
  Frames(1);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->value(), "from the worker");
}

TEST_F(TaskTest, AServiceThatNeverAnswersTimesOutAndItsLateAnswerIsDropped) {
  TaskSource<std::string> source;
  int stops = 0;
  source.OnCancel([&stops] { ++stops; });
  std::optional<TaskResult<std::string>> got;
  host->StartSequence(AwaitWithTimeout(source.task(), 0.5f, got));
  // 0.4 s of the 0.5 s limit; the two frames after the check bring it to 0.6 s.
  Frames(4);
  EXPECT_FALSE(got);
  Frames(2);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->status(), TaskStatus::TimedOut);
  EXPECT_EQ(got->error(), "timed out");
  EXPECT_TRUE(source.cancelled());
  // A timeout runs the OnCancel handler too, so the service can stop its work, and a late answer
  // must not run it a second time.
  EXPECT_EQ(stops, 1);

  EXPECT_FALSE(source.SetResult("too late"));
  source.PostResult("much too late");
  // PostResult reports nothing back, so frames are run to give a queued answer its chance to
  // arrive.
  Frames(2);
  EXPECT_EQ(got->status(), TaskStatus::TimedOut);
  EXPECT_EQ(stops, 1);
}

TEST_F(TaskTest, TimeoutsCountUnscaledTimeSoAPausedGameStillGivesUp) {
  TaskSource<std::string> source;
  std::optional<TaskResult<std::string>> got;
  engine::GameClock::set_speed(0);
  host->StartSequence(AwaitWithTimeout(source.task(), 1, got));
  // 1.2 s of unscaled time against a limit of 1 s, while scaled time stands still.
  Frames(12);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->status(), TaskStatus::TimedOut);
}

TEST_F(TaskTest, ASourceTimeoutEndsTheCallWithNobodyAwaitingIt) {
  TaskSource<std::string> source(0.3f);
  // Kept in a local so that the call stays alive to time out; dropping it would cancel the call
  // instead.
  auto task = source.task();
  Frames(2);
  EXPECT_FALSE(task.ready());
  Frames(2);
  EXPECT_EQ(task.status(), TaskStatus::TimedOut);
  EXPECT_FALSE(source.SetResult("late"));
}

TEST_F(TaskTest, TheEarliestTimeoutHolds) {
  TaskSource<std::string> source(5);
  std::optional<TaskResult<std::string>> got;
  host->StartSequence(AwaitWithTimeout(source.task(), 0.2f, got));
  // 0.3 s is past the 0.2 s limit of the await but far short of the source's own 5 s.
  Frames(3);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->status(), TaskStatus::TimedOut);
}

TEST_F(TaskTest, AnAnswerThatCameBeforeTheAwaitIsTakenAtOnce) {
  TaskSource<std::string> source;
  ASSERT_TRUE(source.SetResult("cached"));
  std::optional<TaskResult<std::string>> got;
  // The call has already ended, so the await does not suspend and the sequence finishes inside
  // StartSequence.
  host->StartSequence(Await(source.task(), got));
  ASSERT_TRUE(got);  // no frame needed
  EXPECT_EQ(got->value(), "cached");
}

// Every way the awaiting sequence can end cancels the call, and the service's answer
// afterwards is dropped without touching the ended sequence.
TEST_F(TaskTest, TheCallIsCancelledWhenTheAwaitingSequenceEnds) {
  struct Case {
    const char* name;
    void (*end)(Host&);
  };
  const Case cases[] = {
      {"component destroyed", [](Host& h) { engine::Destroy(&h); }},
      {"object deactivated", [](Host& h) { h.entity().SetActive(false); }},
      {"sequences stopped", [](Host& h) { h.StopAllSequences(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a child object with its own component, since ending a case destroys or
    // deactivates it and host has to survive for the next.
    auto& owner = host->entity().AddChild(c.name).Add<Host>();
    TaskSource<std::string> source;
    int stops = 0;
    source.OnCancel([&stops] { ++stops; });
    std::optional<TaskResult<std::string>> got;
    // The sequence receives the only Task, so ending the sequence drops the last copy, and that
    // cancels the call.
    owner.StartSequence(Await(source.task(), got));
    Frames(1);
    EXPECT_FALSE(source.cancelled());
    c.end(owner);
    // Destroy takes effect during a frame, so the outcome is checked after one.
    Frames(1);
    EXPECT_TRUE(source.cancelled());
    EXPECT_EQ(stops, 1);
    source.PostResult("nobody listens");
    Frames(1);
    // got outlives the sequence, so a resume after its end would show up here.
    EXPECT_FALSE(got);
  }
}

// A component that keeps a call running in a field: the call ends with it.
struct Downloader : engine::Component {
  // Destroying the component destroys this field and with it the last Task, so no cleanup code is
  // needed.
  std::optional<engine::Task<std::string>> download;
};

TEST_F(TaskTest, ACallHeldByAComponentIsCancelledWhenTheComponentIsDestroyed) {
  auto& downloader = host->entity().Add<Downloader>();
  TaskSource<std::string> source;
  downloader.download = source.task();
  Frames(1);
  EXPECT_FALSE(source.cancelled());
  engine::Destroy(&downloader);
  Frames(1);
  EXPECT_TRUE(source.cancelled());
  EXPECT_FALSE(source.SetResult("gone"));
}

TEST_F(TaskTest, ACallStaysAliveWhileAnyCopyOfItsTaskDoes) {
  TaskSource<std::string> source;
  std::optional<engine::Task<std::string>> kept = source.task();
  { auto copy = *kept; }
  EXPECT_FALSE(source.cancelled());
  // The copy that ended above left the call running; this one is the last, and the cancel happens
  // at once, without a frame.
  kept.reset();
  EXPECT_TRUE(source.cancelled());
}

TEST(TaskResultTest, AValueIsOnlyThereWhenTheCallSucceeded) {
  auto failed = TaskResult<int>::Failed("no network");
  EXPECT_FALSE(failed);
  EXPECT_THROW(failed.value(), std::bad_optional_access);
  EXPECT_EQ(std::move(failed).value_or(7), 7);
  EXPECT_EQ(TaskResult<int>::Ok(3).value(), 3);
}

}  // namespace
