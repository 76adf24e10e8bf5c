#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/prefab.h"
#include "engine/scene.h"
#include "engine/time.h"

namespace {

std::vector<std::string> g_calls;

class Recorder : public engine::Component {
 public:
  std::string id;
  void Awake() override { g_calls.push_back(id + ".Awake"); }
  void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
  void Start() override { g_calls.push_back(id + ".Start"); }
  void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
  void Update() override { g_calls.push_back(id + ".Update"); }
  void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

Recorder& AddRecorder(engine::GameObject& o, const std::string& id) {
  auto& r = o.AddComponent<Recorder>();
  r.id = id;
  return r;
}

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    engine::SceneManager::Register(0, "Test", [this](engine::Scene& s) {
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
  EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  engine.Tick(0.02f);
  EXPECT_EQ(Take(), (Calls{"a.Start", "b.Start", "a.FixedUpdate", "b.FixedUpdate", "a.Update",
                           "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectsWaitForActivationAndDisableStopsUpdates) {
  engine::GameObject* child = nullptr;
  build = [&](engine::Scene& s) {
    auto& a = s.CreateRoot("A");
    child = &a.AddChild("B");
    AddRecorder(*child, "b");
    child->SetActive(false);
  };
  engine.Boot();
  engine.Tick(0.001f);
  EXPECT_TRUE(Take().empty());
  child->SetActive(true);
  EXPECT_EQ(Take(), (Calls{"b.Awake", "b.OnEnable"}));
  child->SetActive(false);
  EXPECT_EQ(Take(), (Calls{"b.OnDisable"}));
  engine.Tick(0.001f);
  EXPECT_TRUE(Take().empty());
  child->SetActive(true);  // a second activation does not awake again
  engine.Tick(0.001f);
  EXPECT_EQ(Take(), (Calls{"b.OnEnable", "b.Start", "b.Update", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  engine::GameObject* a = nullptr;
  build = [&](engine::Scene& s) {
    a = &s.CreateRoot("A");
    AddRecorder(*a, "a");
    AddRecorder(a->AddChild("B"), "b");
  };
  engine.Boot();
  engine.Tick(0.001f);
  Take();
  engine::Handle<engine::GameObject> handle(a);
  engine::Destroy(a);
  EXPECT_TRUE(handle);  // still there during the frame
  engine.Tick(0.001f);
  EXPECT_FALSE(handle);
  EXPECT_EQ(Take(), (Calls{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnDisable",
                           "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
  EXPECT_TRUE(engine::SceneManager::GetActiveScene()->roots().empty());
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
  int steps = 0;
  struct Counter : engine::Component {
    int* steps;
    void FixedUpdate() override { ++*steps; }
  };
  build = [&](engine::Scene& s) { s.CreateRoot("A").AddComponent<Counter>().steps = &steps; };
  engine.Boot();
  for (int i = 0; i < 10; ++i) engine.Tick(0.01f);  // 0.1 s: five steps of 0.02 s
  EXPECT_EQ(steps, 5);
  engine::Time::set_timeScale(0);
  for (int i = 0; i < 10; ++i) engine.Tick(0.01f);
  EXPECT_EQ(steps, 5);
}

TEST_F(LifecycleTest, PrefabCopiesAreFreshAndTheTemplateIsNeverStarted) {
  engine.Boot();
  int built = 0;
  engine::Prefab prefab("Thing", [&](engine::GameObject& root) {
    ++built;
    AddRecorder(root, "thing");
  });
  prefab.templateInstance();
  EXPECT_TRUE(Take().empty());
  auto& copy1 = prefab.Instantiate();
  auto& copy2 = prefab.Instantiate();
  EXPECT_NE(&copy1, &copy2);
  EXPECT_EQ(built, 3);
  EXPECT_EQ(Take(), (Calls{"thing.Awake", "thing.OnEnable", "thing.Awake", "thing.OnEnable"}));
}

TEST_F(LifecycleTest, KeptObjectsSurviveASceneLoadAndOthersAreDestroyed) {
  build = [](engine::Scene& s) {
    AddRecorder(s.CreateRoot("Kept"), "kept");
    AddRecorder(s.CreateRoot("Gone"), "gone");
  };
  engine.Boot();
  engine::DontDestroyOnLoad(engine::SceneManager::GetActiveScene()->roots()[0].get());
  Take();
  build = nullptr;
  engine::SceneManager::LoadScene(0);
  engine.Tick(0.001f);
  const Calls calls = Take();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "gone.OnDestroy"), calls.end());
  EXPECT_EQ(std::find(calls.begin(), calls.end(), "kept.OnDestroy"), calls.end());
  auto roots = engine.AllRoots();
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0]->name, "Kept");
}

}  // namespace
