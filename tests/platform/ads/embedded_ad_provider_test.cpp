/*
 * Drives the embedded ad provider frame by frame on a booted engine and compares the answers its
 * listener gets, kept as text lines, with the lines expected. A test asks for something, ticks the
 * engine and takes what was recorded since, so both the answers and the frame they come in are
 * checked. A unit can be shown only after initialisation and its own load. The delays set in SetUp
 * fix how many frames each test has to run.
 */
#include "platform/ads/embedded_ad_provider.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/game_clock.h"
#include "engine/main_thread.h"
#include "engine/object_path.h"
#include "engine/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace {

namespace ads = platform::ads;
using Calls = std::vector<std::string>;

// Writes down every answer, one line each.
class Recorder : public ads::InitializationListener,
                 public ads::LoadListener,
                 public ads::ShowListener {
 public:
  // Kept in order of arrival, so comparing with a whole list checks order, number and wording at
  // once, and an extra answer fails as surely as a missing one.
  Calls calls;
  void OnInitializationComplete() override { calls.push_back("initialized"); }
  void OnInitializationFailed(ads::InitializationError e, const std::string&) override {
    calls.push_back(std::string("initialization failed: ") + ads::ToString(e));
  }
  void OnAdLoaded(const std::string& unit) override { calls.push_back("loaded " + unit); }
  void OnAdFailedToLoad(const std::string& unit, ads::LoadError e, const std::string&) override {
    calls.push_back("load failed " + unit + ": " + ads::ToString(e));
  }
  void OnShowFailure(const std::string& unit, ads::ShowError e, const std::string&) override {
    calls.push_back("show failed " + unit + ": " + ads::ToString(e));
  }
  void OnShowStart(const std::string& unit) override { calls.push_back("started " + unit); }
  void OnShowClick(const std::string& unit) override { calls.push_back("clicked " + unit); }
  void OnShowComplete(const std::string& unit, ads::CompletionState s) override {
    calls.push_back("complete " + unit + ": " + ads::ToString(s));
  }
  // Empties the record as it returns it, so the next check sees only later answers.
  Calls Take() { return std::exchange(calls, {}); }
};

class EmbeddedAdsTest : public ::testing::Test {
 public:  // the failure table's steps use the fixture from outside
  void SetUp() override {
    engine::MainThread::RunPending();  // nothing left over from an earlier engine
    // Two empty scenes, so that a test can change scene while an ad is up.
    engine::Scenes::Register(0, "A", [](engine::Scene&) {});
    engine::Scenes::Register(1, "B", [](engine::Scene&) {});
    engine.Boot();
    // The tests count on these numbers: the second frame ends initialisation, the third ends a
    // load, and an ad lasts 20 frames of 0.1 s.
    provider = &ads::UseEmbeddedProvider({.initializeFrames = 2, .loadFrames = 3, .adSeconds = 2});
  }
  // Runs before the engine member is destroyed, so the service is cleared while the engine still
  // exists.
  void TearDown() override { ads::SetService(nullptr); }
  void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) engine.Tick(dt);
  }
  // Leaves the provider initialised, the unit loaded and the record empty. The early load is
  // answered with a failure, which the final Take throws away with the other answers. The 2 and 3
  // frames match the delays given in SetUp.
  void Ready(const std::string& unit = "reward") {
    provider->Initialize("123", true, &listener);
    provider->Load(unit, &listener);  // too early: not initialised yet
    Frames(2);
    provider->Load(unit, &listener);
    Frames(3);
    listener.Take();
  }
  // With no child the path is "AdOverlay", with "Skip" it is "AdOverlay/Skip". The lookup is made
  // anew at each call, so null tells that the overlay is not there at that moment.
  engine::Entity* Overlay(const char* child = "") {
    return engine::FindByPath(std::string("AdOverlay") + (*child ? "/" : "") + child);
  }

  engine::Engine engine;
  // Not owned here. The failure test points it at a new provider for each case.
  ads::EmbeddedAdProvider* provider = nullptr;
  Recorder listener;
};

TEST_F(EmbeddedAdsTest, InitialiseLoadAndShowAnswerInLaterFramesAndTheAdRunsToTheEnd) {
  provider->Initialize("123", false, &listener);
  provider->Initialize("123", false, nullptr);  // under way already: no second start
  EXPECT_TRUE(listener.calls.empty());
  // One frame short of the two that initialisation takes.
  Frames(1);
  EXPECT_FALSE(provider->isInitialized());
  Frames(1);
  EXPECT_EQ(listener.Take(), Calls{"initialized"});
  EXPECT_TRUE(provider->isInitialized());

  provider->Load("reward", &listener);
  provider->Load("reward", &listener);  // both asks are answered by the one load
  Frames(2);
  EXPECT_TRUE(listener.calls.empty());
  Frames(1);
  EXPECT_EQ(listener.Take(), (Calls{"loaded reward", "loaded reward"}));
  EXPECT_TRUE(provider->isLoaded("reward"));

  provider->Show("reward", &listener);
  // Show only asks: the overlay and the start report come with the next frame.
  EXPECT_EQ(Overlay(), nullptr);
  Frames(1);
  EXPECT_EQ(listener.Take(), Calls{"started reward"});
  ASSERT_NE(Overlay("Skip"), nullptr);
  EXPECT_EQ(Overlay("Title")->Get<engine::Text>()->text, "ADVERTISEMENT");
  EXPECT_EQ(Overlay("Countdown")->Get<engine::Text>()->text, "2");
  EXPECT_FALSE(provider->isLoaded("reward"));  // showing uses the load up

  // Real time counts, not game time; a scene change does not cut the ad short.
  engine::GameClock::set_speed(0);
  engine::Scenes::Load(1);
  // 15 frames of 0.1 s are 1.5 s of a 2 s ad, so it must still be up; the five frames further down
  // carry it to its end.
  Frames(15);
  engine::GameClock::set_speed(1);
  EXPECT_TRUE(listener.calls.empty());
  ASSERT_NE(Overlay(), nullptr);
  Frames(5);
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_EQ(listener.Take(), Calls{"complete reward: completed"});
  EXPECT_FALSE(provider->isShowing());
}

TEST_F(EmbeddedAdsTest, LearnMoreReportsAClickAndSkipEndsTheAdAsSkipped) {
  Ready();
  provider->Show("reward", &listener);
  Frames(1);
  listener.Take();
  Overlay("LearnMore")->Get<engine::Button>()->Press();
  Frames(1);
  EXPECT_EQ(listener.Take(), Calls{"clicked reward"});
  Overlay("Skip")->Get<engine::Button>()->Press();
  // Press does not answer from inside the click; the report comes with the next frame.
  EXPECT_TRUE(listener.calls.empty());
  Frames(1);
  EXPECT_EQ(listener.Take(), Calls{"complete reward: skipped"});
  EXPECT_EQ(Overlay(), nullptr);
  // 3 s, longer than the whole ad: a skipped ad must not report a second end when its time would
  // have run out.
  Frames(30);
  EXPECT_TRUE(listener.calls.empty());
}

// Each case runs on a new provider, so injected faults and loaded units do not carry over. The
// step makes its calls, the loop runs the frames that deliver the answers, and the full record
// must equal the expected list.
TEST_F(EmbeddedAdsTest, EveryFailureIsReportedThroughItsCallback) {
  struct Case {
    const char* name;
    std::function<void(EmbeddedAdsTest&)> act;
    Calls expected;
  };
  const Case cases[] = {
      {"injected initialisation failure",
       [](EmbeddedAdsTest& t) {
         t.provider->faults().initialization = ads::InitializationError::InternalError;
         t.provider->Initialize("123", true, &t.listener);
         t.Frames(2);
         EXPECT_FALSE(t.provider->isInitialized());
       },
       {"initialization failed: internal error"}},
      {"no game id",
       [](EmbeddedAdsTest& t) { t.provider->Initialize("", true, &t.listener); },
       {"initialization failed: invalid argument"}},
      {"load before initialisation",
       [](EmbeddedAdsTest& t) { t.provider->Load("video", &t.listener); },
       {"load failed video: not initialized"}},
      {"injected load failure",
       [](EmbeddedAdsTest& t) {
         // Initialises by way of another unit, so the load of "reward" is the first to meet the
         // fault.
         t.Ready("video");
         t.provider->faults().load["reward"] = ads::LoadError::NoFill;
         t.provider->Load("reward", &t.listener);
       },
       {"load failed reward: no fill"}},
      {"show before initialisation",
       [](EmbeddedAdsTest& t) { t.provider->Show("reward", &t.listener); },
       {"show failed reward: not initialized"}},
      {"show of a unit not loaded",
       [](EmbeddedAdsTest& t) {
         // Initialised, but with only "video" loaded, so the answer is "not ready" and not "not
         // initialized".
         t.Ready("video");
         t.provider->Show("reward", &t.listener);
       },
       {"show failed reward: not ready"}},
      {"injected show failure",
       [](EmbeddedAdsTest& t) {
         t.Ready();
         t.provider->faults().show["reward"] = ads::ShowError::InternalError;
         t.provider->Show("reward", &t.listener);
         t.Frames(1);
         EXPECT_EQ(t.Overlay(), nullptr);
         // A show that fails does not use the load up, unlike one that starts.
         EXPECT_TRUE(t.provider->isLoaded("reward"));
       },
       {"show failed reward: internal error"}},
      {"show while another ad shows",
       [](EmbeddedAdsTest& t) {
         t.Ready();
         // Both units must be loaded, or the second show would fail as not ready.
         t.provider->Load("video", &t.listener);
         t.Frames(3);
         t.provider->Show("reward", &t.listener);
         t.provider->Show("video", &t.listener);
         t.Frames(1);
         t.listener.calls.erase(t.listener.calls.begin());  // the load of video
       },
       {"started reward", "show failed video: already showing"}},
  };
  for (const Case& c : cases) {
    provider = &ads::UseEmbeddedProvider({.initializeFrames = 2, .loadFrames = 3, .adSeconds = 2});
    listener.Take();
    c.act(*this);
    // Enough for a 3-frame load, yet only 0.4 s, so an ad started by a case cannot reach its end
    // and add a line.
    Frames(4);
    EXPECT_EQ(listener.Take(), c.expected) << c.name;
    // The last case leaves its ad running. Removing the overlay makes the provider report an
    // unknown end, which the two frames bring in and the Take below drops.
    if (auto* overlay = Overlay()) engine::Destroy(overlay);
    Frames(2);
    listener.Take();
  }

  // A device without ads answers the first call.
  provider = &ads::UseEmbeddedProvider({.supported = false});
  EXPECT_FALSE(provider->isSupported());
  provider->Initialize("123", true, &listener);
  Frames(1);
  EXPECT_EQ(listener.Take(), Calls{"initialization failed: internal error"});
}

TEST_F(EmbeddedAdsTest, AnswersForAListenerDestroyedMeanwhileAreDropped) {
  Ready("video");
  auto gone = std::make_unique<Recorder>();
  provider->Load("reward", gone.get());
  provider->Load("reward", &listener);
  // Destroyed while the load is under way: of the two asks waiting on it, only the one with a
  // living listener is answered.
  gone.reset();
  Frames(3);
  EXPECT_EQ(listener.Take(), Calls{"loaded reward"});

  // An ad taken away before its end reports an unknown end.
  provider->Show("reward", &listener);
  Frames(1);
  engine::Destroy(Overlay());
  Frames(2);
  EXPECT_EQ(listener.Take(), (Calls{"started reward", "complete reward: unknown"}));
  EXPECT_FALSE(provider->isShowing());
}

}  // namespace
