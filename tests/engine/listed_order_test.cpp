// What the renderers draw from comes from the engine's lists, in the order a search from
// the roots finds things, whatever order they were enabled in.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

namespace {

class ListedOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Scenes::Register(0, "Boot", [](engine::Scene& s) {
      auto& kept = s.CreateRoot("KeptCanvas");
      kept.Add<engine::Canvas>();
      s.CreateRoot("SceneCanvas").Add<engine::Canvas>();
      auto& outer = s.CreateRoot("Outer");
      outer.Add<engine::Canvas>().sortingOrder = 5;
      outer.AddChild("Inner").Add<engine::Canvas>().sortingOrder = -5;
    });
    engine.Boot();
  }
  std::vector<std::string> CanvasOrder() {
    std::vector<std::string> names;
    for (const engine::UiNode& n : engine::LayoutCanvases({1280, 720}))
      if (n.depth == 0) names.push_back(n.object->name);
    return names;
  }
  engine::Engine engine;
};

TEST_F(ListedOrderTest, CanvasesDrawBySortingOrderThenSceneOrderAndNestedOnesWithTheirOuter) {
  using Names = std::vector<std::string>;
  EXPECT_EQ(CanvasOrder(), (Names{"KeptCanvas", "SceneCanvas", "Outer"}));
  // Kept across loads, it comes after the scenes, though it was enabled first.
  engine::KeepAcrossSceneLoads(engine::Scenes::Active()->roots()[0].get());
  EXPECT_EQ(CanvasOrder(), (Names{"SceneCanvas", "KeptCanvas", "Outer"}));
  // Re-enabled last, it keeps its place in the hierarchy.
  auto* scene = engine::Scenes::Active();
  scene->roots()[0]->SetActive(false);
  scene->roots()[0]->SetActive(true);
  EXPECT_EQ(CanvasOrder(), (Names{"SceneCanvas", "KeptCanvas", "Outer"}));
  // With the outer canvas off, the inner one is a canvas of its own.
  scene->roots()[1]->Get<engine::Canvas>()->set_enabled(false);
  EXPECT_EQ(CanvasOrder(), (Names{"Inner", "SceneCanvas", "KeptCanvas"}));
}

TEST_F(ListedOrderTest, TheMainCameraIsTheFirstTaggedOneInTheHierarchy) {
  auto* scene = engine::Scenes::Active();
  auto& second = scene->CreateRoot("Second").Add<engine::Camera>();
  second.entity().tag = "MainCamera";
  auto& first = scene->roots()[0]->AddChild("First").Add<engine::Camera>();
  first.entity().tag = "MainCamera";
  EXPECT_EQ(engine::Camera::main(), &first);
  first.set_enabled(false);
  EXPECT_EQ(engine::Camera::main(), &second);
  second.entity().tag = "Untagged";
  EXPECT_EQ(engine::Camera::main(), nullptr);
}

}  // namespace
