// Unloading one of several loaded scenes frees that scene, with its callbacks, and
// leaves the others running.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/scene.h"

namespace {

// Outside the component, so the names can still be read after the markers are freed.
std::vector<std::string> g_destroyed;

class Marker : public engine::Component {
 public:
  int updates = 0;
  void OnFrame() override { ++updates; }
  void OnDestroyed() override { g_destroyed.push_back(name()); }
};

TEST(SceneUnload, UnloadingTheFirstOfTwoScenesFreesItAndKeepsTheOther) {
  g_destroyed.clear();
  engine::Engine engine;
  engine::Scenes::Register(0, "A", [](engine::Scene& s) { s.CreateRoot("InA").Add<Marker>(); });
  engine::Scenes::Register("B", [](engine::Scene& s) { s.CreateRoot("InB").Add<Marker>(); });
  engine.Boot();
  engine::Scenes::Load("B", engine::LoadMode::Additive);
  engine.Tick(0.016f);
  ASSERT_EQ(engine.loadedScenes().size(), 2u);
  // A handle instead of a raw pointer, so the check after the unload can tell whether the marker
  // still lives.
  engine::Handle<Marker> inB(engine.loadedScenes()[1]->roots()[0]->Get<Marker>());

  // A is the active scene here, so unloading it must also make B the active one.
  engine::Scenes::Unload("A");
  engine.Tick(0.016f);
  EXPECT_EQ(g_destroyed, (std::vector<std::string>{"InA"}));
  ASSERT_TRUE(inB);
  ASSERT_EQ(engine.loadedScenes().size(), 1u);
  EXPECT_EQ(engine.loadedScenes()[0]->name(), "B");
  EXPECT_EQ(engine::Scenes::Active()->name(), "B");
  // B has already had updates in earlier frames, so what counts is the difference: exactly one
  // more for one tick.
  const int before = inB->updates;
  engine.Tick(0.016f);
  EXPECT_EQ(inB->updates, before + 1);
}

}  // namespace
