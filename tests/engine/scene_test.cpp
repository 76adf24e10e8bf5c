/*
 * Checks loading, path lookup and a failing scene builder on a booted engine. Each registered
 * scene builds one root with a name of its own, so looking that root up by path tells which scenes
 * are loaded. Loads are asked for first and a Tick then carries them out, so the tests tick before
 * they check the result.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/object_path.h"
#include "engine/scene.h"

namespace {

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Scenes::Register(0, "Zero", [](engine::Scene& s) { s.CreateRoot("InZero"); });
    engine::Scenes::Register(1, "One", [](engine::Scene& s) { s.CreateRoot("InOne"); });
    engine::Scenes::Register("Extra", [](engine::Scene& s) { s.CreateRoot("InExtra"); });
    engine.Boot();
  }
  engine::Engine engine;
};

TEST_F(SceneTest, AHeldAsyncLoadStopsAtNineTenthsUntilActivationIsAllowed) {
  auto op = engine::Scenes::LoadInBackground(1);
  // Cleared before the first tick, so the load can never activate early.
  op->activateWhenLoaded = false;
  for (int i = 0; i < 5; ++i) engine.Tick(0.016f);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->done());
  EXPECT_EQ(engine::Scenes::Active()->buildIndex(), 0);
  op->activateWhenLoaded = true;
  engine.Tick(0.016f);
  EXPECT_TRUE(op->done());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(engine::Scenes::Active()->buildIndex(), 1);
  EXPECT_EQ(engine::FindByPath("InZero"), nullptr);
}

TEST_F(SceneTest, AdditiveScenesLoadBesideTheActiveOne) {
  engine::Scenes::Load("Extra", engine::LoadMode::Additive);
  engine.Tick(0.016f);
  EXPECT_NE(engine::FindByPath("InZero"), nullptr);
  EXPECT_NE(engine::FindByPath("InExtra"), nullptr);
  EXPECT_EQ(engine::Scenes::Active()->name(), "Zero");
}

TEST_F(SceneTest, PathsPickSiblingsByIndexAndBacktrackOverSameNames) {
  auto* scene = engine::Scenes::Active();
  auto& a1 = scene->CreateRoot("Canvas");
  a1.AddChild("Dialog");
  auto& a2 = scene->CreateRoot("Canvas");
  auto& d1 = a2.AddChild("Dialog");
  auto& d2 = a2.AddChild("Dialog");
  d2.AddChild("Close");

  struct Case {
    const char* path;
    engine::Entity* expected;
  };
  // Only the second Dialog of the second Canvas has a Close, so the first path must give up on the
  // first Canvas and the first Dialog. Negative indices count from the end: -1 is the last of two,
  // -3 is out of range.
  const Case cases[] = {
      {"Canvas/Dialog/Close",
       d2.transform().Find("Close") ? &d2.transform().Find("Close")->entity() : nullptr},
      {"Canvas[1]/Dialog[0]", &d1},
      {"Canvas[1]/Dialog[-1]", &d2},
      {"Canvas[0]/Dialog[1]", nullptr},
      {"Canvas[-3]", nullptr},
      {"Nothing", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::FindByPath(c.path), c.expected) << c.path;
  // Malformed paths fail to parse, unlike well-formed ones that merely find nothing.
  for (const char* bad : {"", "a//b", "a[x]", "a[]", "[2]"})
    EXPECT_FALSE(engine::ParseObjectPath(bad)) << bad;
  EXPECT_EQ(engine::PathOf(d2), "Canvas[1]/Dialog[1]");
  EXPECT_EQ(engine::FindByPath(engine::PathOf(d2)), &d2);
}

TEST_F(SceneTest, ABuilderThatThrowsStopsTheGameNamingTheSceneAndTheReason) {
  // This style runs the death test in a freshly started process instead of a bare fork, which
  // matters if threads are running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  engine::Scenes::Register(2, "Broken", [](engine::Scene& s) {
    s.CreateRoot("HalfBuilt");
    throw std::logic_error("no City/SpawnPoints/Offline");
  });
  EXPECT_DEATH(
      {
        engine::Scenes::Load(2);
        engine.Tick(0.016f);
      },
      "scene 2 \\(Broken\\) could not be built: no City/SpawnPoints/Offline");
}

}  // namespace
