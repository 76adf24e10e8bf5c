// Unloading one of several loaded scenes frees that scene, with its callbacks, and
// leaves the others running.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/scene.h"

namespace {

std::vector<std::string> g_destroyed;

class Marker : public engine::Component {
 public:
  int updates = 0;
  void Update() override { ++updates; }
  void OnDestroy() override { g_destroyed.push_back(name()); }
};

TEST(SceneUnload, UnloadingTheFirstOfTwoScenesFreesItAndKeepsTheOther) {
  g_destroyed.clear();
  engine::Engine engine;
  engine::SceneManager::Register(
      0, "A", [](engine::Scene& s) { s.CreateRoot("InA").AddComponent<Marker>(); });
  engine::SceneManager::Register(
      "B", [](engine::Scene& s) { s.CreateRoot("InB").AddComponent<Marker>(); });
  engine.Boot();
  engine::SceneManager::LoadScene("B", engine::LoadSceneMode::Additive);
  engine.Tick(0.016f);
  ASSERT_EQ(engine.loadedScenes().size(), 2u);
  engine::Handle<Marker> inB(engine.loadedScenes()[1]->roots()[0]->GetComponent<Marker>());

  engine::SceneManager::UnloadScene("A");
  engine.Tick(0.016f);
  EXPECT_EQ(g_destroyed, (std::vector<std::string>{"InA"}));
  ASSERT_TRUE(inB);
  ASSERT_EQ(engine.loadedScenes().size(), 1u);
  EXPECT_EQ(engine.loadedScenes()[0]->name(), "B");
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "B");
  const int before = inB->updates;
  engine.Tick(0.016f);
  EXPECT_EQ(inB->updates, before + 1);
}

}  // namespace
