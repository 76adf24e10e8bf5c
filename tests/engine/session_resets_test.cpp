/*
 * Checks that BeginSession puts the engine's process-wide state back to its starting values and
 * that queued main-thread work stays with the session it was posted for. The state test walks a
 * table: it begins a session, dirties one kind of state, makes sure that shows, then begins
 * another session and expects the default. The queue tests post work, some of them from a worker
 * thread, and call RunPending themselves, as no engine is ticking here. All this state is shared
 * by the whole process, so what one test leaves behind reaches the next unless a session begins in
 * between.
 */
#include "engine/session_resets.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "engine/app.h"
#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/main_thread.h"
#include "engine/random.h"
#include "engine/render/renderer.h"
#include "engine/task.h"
#include "support/expected_errors.h"

namespace {

using engine::SessionResets;

// Each kind of the engine's process-wide state: how a session leaves it dirty, and
// whether it reads as a new process would.
struct StateCase {
  const char* name;
  std::function<void()> dirty;
  std::function<bool()> atDefault;
};

// A global, because the link opener that sets it is kept by the engine and takes no captures.
bool g_linkHandled = false;

// The process id keeps test processes running side by side out of each other's folders.
std::filesystem::path TempFolder(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("gravelon-session-" + std::to_string(::getpid())) / name;
}

// The default data folder, kept out of the user's own for the test.
class DefaultDataFolder {
 public:
  DefaultDataFolder() {
    if (const char* old = std::getenv("XDG_DATA_HOME")) saved_ = old;
    ::setenv("XDG_DATA_HOME", TempFolder("").c_str(), 1);
  }
  // An unset variable is unset again and not left as an empty string, which is why saved_ is
  // optional. The error_code form of remove_all keeps a failed delete from throwing out of the
  // destructor.
  ~DefaultDataFolder() {
    if (saved_)
      ::setenv("XDG_DATA_HOME", saved_->c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    std::error_code ec;
    std::filesystem::remove_all(TempFolder(""), ec);
  }

 private:
  std::optional<std::string> saved_;
};

float FirstRandomOfASession() {
  SessionResets::BeginSession();
  return engine::Random::value();
}

TEST(SessionResetsTest, ANewSessionFindsEveryEngineSettingAtItsDefault) {
  DefaultDataFolder defaultFolder;
  // Each session restarts the generator from the same state, so its first draw repeats. The random
  // case compares against this value.
  const float firstRandom = FirstRandomOfASession();
  const StateCase cases[] = {
      {"render settings",
       [] {
         engine::SceneLighting::fog = true;
         engine::SceneLighting::fogEndDistance = 40;  // the old hand reset missed it
         engine::SceneLighting::ambientIntensity = 0.2f;
         engine::SceneLighting::skybox = std::make_shared<engine::Material>("Sky");
       },
       [] {
         return !engine::SceneLighting::fog && engine::SceneLighting::fogEndDistance == 300 &&
                engine::SceneLighting::ambientIntensity == 1 && !engine::SceneLighting::skybox;
       }},
      {"quality settings",
       [] {
         engine::RenderQuality::SetLevel(3);
         engine::RenderQuality::shadows = false;
         engine::RenderQuality::antiAliasing = 4;
       },
       [] {
         // The level's shadow map comes back with it.
         return engine::RenderQuality::level() == 1 && engine::RenderQuality::shadows &&
                engine::RenderQuality::shadowCascades == 1 &&
                engine::RenderQuality::shadowResolution == 1024 &&
                engine::RenderQuality::antiAliasing == 0;
       }},
      {"screen",
       [] {
         engine::Display::width = 640;
         engine::Display::fullScreen = true;
       },
       [] { return engine::Display::width == 1280 && !engine::Display::fullScreen; }},
      {"application",
       [] {
         engine::App::SetDataFolder(TempFolder("old-session"));
         engine::App::SetInternetReachable(false);
         engine::App::SetLinkOpener([](const std::string&) { g_linkHandled = true; });
         engine::App::Quit();
         engine::App::targetFramesPerSecond = 30;
       },
       [] {
         // This check runs twice per case. The first run, with the old opener still in place, sets
         // the flag, so it has to be cleared before the second.
         g_linkHandled = false;
         engine::App::OpenLink("https://example.invalid/");
         return engine::App::dataFolder() == TempFolder(engine::App::name()) &&
                engine::App::internetReachable() && !engine::App::quitRequested() &&
                !g_linkHandled && engine::App::targetFramesPerSecond == -1;
       }},
      {"audio mixers and listener",
       [] {
         engine::AudioMixer::Get("music").SetFloat("volume", -30);
         engine::AudioMixer::Get("music").Expose("lowpass", 500);
         engine::AudioListener::set_volume(0.1f);
         engine::AudioListener::set_pause(true);
       },
       [] {
         // Starts at 1 so that a 0 afterwards must have been written by GetFloat. The exposed
         // lowpass has to be gone altogether, not just set back to a default.
         float db = 1, unused = 0;
         return engine::AudioMixer::Get("music").GetFloat("volume", db) && db == 0 &&
                !engine::AudioMixer::Get("music").GetFloat("lowpass", unused) &&
                engine::AudioListener::volume() == 1 && !engine::AudioListener::pause();
       }},
      {"random", [] { engine::Random::InitState(12345); },
       [firstRandom] { return engine::Random::value() == firstRandom; }},
      {"input", [] { engine::Input::SetKey(engine::KeyCode::A, true); },
       [] { return !engine::Input::GetKey(engine::KeyCode::A); }},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from a clean session, so nothing an earlier case changed can affect this one.
    SessionResets::BeginSession();
    c.dirty();
    // Without this, a dirty function that changes nothing would pass the check below even if no
    // reset existed.
    EXPECT_FALSE(c.atDefault()) << "the case does not dirty its state";
    SessionResets::BeginSession();
    EXPECT_TRUE(c.atDefault());
  }
}

TEST(SessionResetsTest, EachSessionHasANewNumber) {
  const auto before = SessionResets::current();
  SessionResets::BeginSession();
  EXPECT_EQ(SessionResets::current(), before + 1);
}

TEST(SessionResetsTest, ANameRegisteredTwiceKeepsItsFirstReset) {
  testsupport::ExpectErrorLog();
  // Static because the registered resets stay in the process after this test returns and run again
  // at later sessions.
  static int first = 0, second = 0;
  SessionResets::Add("test: registered twice", [] { ++first; });
  SessionResets::Add("test: registered twice", [] { ++second; });
  SessionResets::BeginSession();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

// The work queue: a service's answer belongs to the session that asked.
class MainThreadSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { SessionResets::BeginSession(); }
  // The returned work appends to ran when it runs, so the string shows both what ran and in which
  // order. It holds this, so it must not run after the fixture is gone.
  std::function<void()> Mark(const char* what) {
    return [this, what] { ran += what; };
  }
  std::string ran;
};

TEST_F(MainThreadSessionTest, WorkPostedForTheRunningSessionRunsInOrder) {
  engine::MainThread::Post(Mark("a"));
  // Naming the current session has the same effect as the call above, which takes it by default.
  engine::MainThread::Post(SessionResets::current(), Mark("b"));
  engine::MainThread::RunPending();
  EXPECT_EQ(ran, "ab");
}

TEST_F(MainThreadSessionTest, AnAnswerPostedBeforeTheSessionEndedIsNotRunInTheNext) {
  engine::MainThread::Post(Mark("queued"));
  // Joined here so that the worker's post is in the queue before the next session begins.
  std::thread([this] { engine::MainThread::Post(Mark("from a worker")); }).join();
  SessionResets::BeginSession();
  engine::MainThread::RunPending();
  EXPECT_EQ(ran, "");
}

TEST_F(MainThreadSessionTest, AWorkerThatAnswersAfterTheNextSessionBeganIsDropped) {
  const auto asked = SessionResets::current();  // read when the request is made
  SessionResets::BeginSession();
  // The worker passes the number read when it was asked. Without it, the post would count for the
  // session running now, and the late answer would be run.
  std::thread([this, asked] { engine::MainThread::Post(asked, Mark("late")); }).join();
  engine::MainThread::RunPending();
  EXPECT_EQ(ran, "");
}

// Both pieces of work belong to the running session when RunPending starts. The first one ends
// that session, so the session has to be checked before each piece and not once for the batch.
TEST_F(MainThreadSessionTest, WorkThatBeginsASessionDropsTheRestOfTheBatch) {
  engine::MainThread::Post([] { SessionResets::BeginSession(); });
  engine::MainThread::Post(Mark("after"));
  engine::MainThread::RunPending();
  EXPECT_EQ(ran, "");
}

TEST_F(MainThreadSessionTest, AServiceCallOfAnEndedSessionTakesNoAnswer) {
  engine::TaskSource<int> source;
  // Holding the task keeps the call from being cancelled for want of a listener, so the
  // cancellation checked below comes from the new session.
  auto task = source.task();
  SessionResets::BeginSession();
  source.PostResult(1);
  engine::MainThread::RunPending();
  EXPECT_FALSE(source.SetResult(2));
  EXPECT_EQ(task.status(), engine::TaskStatus::Cancelled);
}

}  // namespace
