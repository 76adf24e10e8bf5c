/*
 * Pins when the engine calls a component's lifecycle methods, and what loads, destruction and
 * templates do to that order. Recorder components append "id.event" to the shared g_calls, and
 * Take() returns that log and empties it, so an expected list covers just the calls since the log
 * was last emptied. The registered scene runs the fixture's build function when it is loaded, so a
 * test that needs objects in the first scene must set build before Boot().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/game_clock.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/template.h"

namespace {

std::vector<std::string> g_calls;

class Recorder : public engine::Component {
 public:
  std::string id;
  void OnCreated() override { g_calls.push_back(id + ".OnCreated"); }
  void OnActivated() override { g_calls.push_back(id + ".OnActivated"); }
  // Logged as Start, and OnFrame as Update, so the expected lists use these names instead of the
  // methods' own.
  void OnFirstFrame() override { g_calls.push_back(id + ".Start"); }
  void OnFixedStep() override { g_calls.push_back(id + ".OnFixedStep"); }
  void OnFrame() override { g_calls.push_back(id + ".Update"); }
  void OnLateFrame() override { g_calls.push_back(id + ".OnLateFrame"); }
  void OnDeactivated() override { g_calls.push_back(id + ".OnDeactivated"); }
  void OnDestroyed() override { g_calls.push_back(id + ".OnDestroyed"); }
};

// The id is set after Add returns, so a callback made inside Add would be logged without one. The
// tests call this from scene and template builders, where callbacks wait until building is over.
Recorder& AddRecorder(engine::Entity& o, const std::string& id) {
  auto& r = o.Add<Recorder>();
  r.id = id;
  return r;
}

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    // build is looked up at each load, not copied here, so a test can change it between loads.
    // Empty, it gives a scene without objects.
    engine::Scenes::Register(0, "Test", [this](engine::Scene& s) {
      if (build) build(s);
    });
  }
  std::vector<std::string> Take() { return std::exchange(g_calls, {}); }

  engine::Engine engine;
  std::function<void(engine::Scene&)> build;
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, SceneObjectsAwakeAfterTheWholeSceneIsBuiltThenStartBeforeUpdate) {
  build = [](engine::Scene& s) {
    auto& a = s.CreateRoot("A");
    AddRecorder(a, "a");
    // Still in the builder: nothing may have been called yet.
    EXPECT_TRUE(g_calls.empty());
    AddRecorder(a.AddChild("B"), "b");
  };
  engine.Boot();
  EXPECT_EQ(Take(), (Calls{"a.OnCreated", "a.OnActivated", "b.OnCreated", "b.OnActivated"}));
  // 0.02 s is one whole fixed step, so OnFixedStep shows up once for each object. Other tests tick
  // 0.001 s, too short for a step, to keep it out of their lists.
  engine.Tick(0.02f);
  EXPECT_EQ(Take(), (Calls{"a.Start", "b.Start", "a.OnFixedStep", "b.OnFixedStep", "a.Update",
                           "b.Update", "a.OnLateFrame", "b.OnLateFrame"}));
}

TEST_F(LifecycleTest, InactiveObjectsWaitForActivationAndDisableStopsUpdates) {
  engine::Entity* child = nullptr;
  build = [&](engine::Scene& s) {
    auto& a = s.CreateRoot("A");
    child = &a.AddChild("B");
    AddRecorder(*child, "b");
    // Switched off while still in the builder, before any callback is due, so Boot() does not even
    // call OnCreated.
    child->SetActive(false);
  };
  engine.Boot();
  engine.Tick(0.001f);
  EXPECT_TRUE(Take().empty());
  child->SetActive(true);
  EXPECT_EQ(Take(), (Calls{"b.OnCreated", "b.OnActivated"}));
  child->SetActive(false);
  EXPECT_EQ(Take(), (Calls{"b.OnDeactivated"}));
  engine.Tick(0.001f);
  EXPECT_TRUE(Take().empty());
  child->SetActive(true);  // a second activation does not awake again
  engine.Tick(0.001f);
  // Start was still owed, since the first activation ended before a frame ran.
  EXPECT_EQ(Take(), (Calls{"b.OnActivated", "b.Start", "b.Update", "b.OnLateFrame"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  engine::Entity* a = nullptr;
  build = [&](engine::Scene& s) {
    a = &s.CreateRoot("A");
    AddRecorder(*a, "a");
    AddRecorder(a->AddChild("B"), "b");
  };
  engine.Boot();
  engine.Tick(0.001f);
  Take();
  engine::Handle<engine::Entity> handle(a);
  // The child goes with its parent. Both still get the whole next frame, then both are deactivated
  // before either is destroyed.
  engine::Destroy(a);
  EXPECT_TRUE(handle);  // still there during the frame
  engine.Tick(0.001f);
  // a dangles from here on, so the handle is what can be asked.
  EXPECT_FALSE(handle);
  EXPECT_EQ(Take(),
            (Calls{"a.Update", "b.Update", "a.OnLateFrame", "b.OnLateFrame", "a.OnDeactivated",
                   "b.OnDeactivated", "a.OnDestroyed", "b.OnDestroyed"}));
  EXPECT_TRUE(engine::Scenes::Active()->roots().empty());
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
  int steps = 0;
  struct Counter : engine::Component {
    int* steps;
    void OnFixedStep() override { ++*steps; }
  };
  // The pointer is set right after Add, before the first tick can run a step that writes through
  // it.
  build = [&](engine::Scene& s) { s.CreateRoot("A").Add<Counter>().steps = &steps; };
  engine.Boot();
  for (int i = 0; i < 10; ++i) engine.Tick(0.01f);  // 0.1 s: five steps of 0.02 s
  EXPECT_EQ(steps, 5);
  // At speed 0 a tick adds no scaled time, so ten more ticks leave the count at 5.
  engine::GameClock::set_speed(0);
  for (int i = 0; i < 10; ++i) engine.Tick(0.01f);
  EXPECT_EQ(steps, 5);
}

TEST_F(LifecycleTest, PrefabCopiesAreFreshAndTheTemplateIsNeverStarted) {
  engine.Boot();
  int built = 0;
  engine::Template prefab("Thing", [&](engine::Entity& root) {
    ++built;
    AddRecorder(root, "thing");
  });
  prefab.templateInstance();
  EXPECT_TRUE(Take().empty());
  auto& copy1 = prefab.Spawn();
  auto& copy2 = prefab.Spawn();
  EXPECT_NE(&copy1, &copy2);
  // One build for the template's own instance and one for each copy: copies come from running the
  // builder again.
  EXPECT_EQ(built, 3);
  EXPECT_EQ(Take(), (Calls{"thing.OnCreated", "thing.OnActivated", "thing.OnCreated",
                           "thing.OnActivated"}));
}

TEST_F(LifecycleTest, KeptObjectsSurviveASceneLoadAndOthersAreDestroyed) {
  build = [](engine::Scene& s) {
    AddRecorder(s.CreateRoot("Kept"), "kept");
    AddRecorder(s.CreateRoot("Gone"), "gone");
  };
  engine.Boot();
  // roots() follows creation order, so index 0 is Kept. It must be marked before the load is asked
  // for.
  engine::KeepAcrossSceneLoads(engine::Scenes::Active()->roots()[0].get());
  Take();
  // The scene loaded next is empty, so the one root found at the end can only be the kept object.
  build = nullptr;
  engine::Scenes::Load(0);
  engine.Tick(0.001f);
  const Calls calls = Take();
  // Searched for instead of comparing the whole list, so other calls logged during the tick do not
  // matter.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "gone.OnDestroyed"), calls.end());
  EXPECT_EQ(std::find(calls.begin(), calls.end(), "kept.OnDestroyed"), calls.end());
  auto roots = engine.AllRoots();
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0]->name, "Kept");
}

}  // namespace
