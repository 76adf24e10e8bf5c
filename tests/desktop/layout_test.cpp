// Where widgets land on the screen: RectTransform placement, canvas scaling, drawing
// order and the fading and locking of canvas groups.
#include "engine/ui/layout.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/object_path.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace {

// Each case fills in the five RectTransform values, and LayoutRect alone turns them and the parent
// rectangle into the expected corners, with no scene or canvas involved. The anchors pick a box
// inside the parent, sizeDelta is added to that box's size, and the pivot is the point of the
// rectangle that the position offsets. Y grows upwards, so an anchor y of 0 is the parent's bottom
// edge at 20.
TEST(UiLayout, RectTransformsPlaceTheirRectangleInTheParent) {
  struct Case {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, position, size;
    glm::vec2 min, max;
  };
  // The parent is 200 x 100 with its corner at (10, 20).
  const engine::UiRect parent{{10, 20}, {210, 120}};
  // Worked for the margin case: the anchors span the whole 200 x 100, and a sizeDelta of (-20,
  // -10) leaves 180 x 90 around the parent's centre (110, 70), hence (20, 25) to (200, 115). For
  // the bottom-right case the pivot lies at (210 - 20, 20 + 10) = (190, 30), and half of 40 x 20
  // either side gives (170, 20) to (210, 40).
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {90, 60}, {130, 80}},
      {"moved from the centre",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {15, -5},
       {40, 20},
       {105, 55},
       {145, 75}},
      {"bottom-right corner, pivot at the centre",
       {1, 0},
       {1, 0},
       {0.5f, 0.5f},
       {-20, 10},
       {40, 20},
       {170, 20},
       {210, 40}},
      {"top edge, pivot at the top",
       {0.5f, 1},
       {0.5f, 1},
       {0.5f, 1},
       {0, 0},
       {40, 20},
       {90, 100},
       {130, 120}},
      {"pivot at the lower left", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {40, 20}, {15, 25}, {55, 45}},
      {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {10, 20}, {210, 120}},
      {"stretched with a margin",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -10},
       {20, 25},
       {200, 115}},
      {"stretched across, fixed height at the bottom",
       {0, 0},
       {1, 0},
       {0.5f, 0},
       {0, 4},
       {0, 30},
       {10, 24},
       {210, 54}},
      {"larger than the parent",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {400, 200},
       {-90, -30},
       {310, 170}},
  };
  for (const Case& c : cases) {
    engine::Entity o("o");
    auto& rt = o.Add<engine::RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.position;
    rt.sizeDelta = c.size;
    const engine::UiRect r = engine::LayoutRect(parent, rt);
    EXPECT_NEAR(r.min.x, c.min.x, 1e-4) << c.what;
    EXPECT_NEAR(r.min.y, c.min.y, 1e-4) << c.what;
    EXPECT_NEAR(r.max.x, c.max.x, 1e-4) << c.what;
    EXPECT_NEAR(r.max.y, c.max.y, 1e-4) << c.what;
  }
}

// The width and height ratios to the reference are blended by match, where 0 takes the width's
// ratio and 1 the height's.
TEST(UiLayout, CanvasesScaleFromTheReferenceResolution) {
  struct Case {
    glm::vec2 screen;
    float match, scale;
  };
  // The blend is geometric: 1920 x 720 has ratios 1.5 and 1, and halfway between them is the
  // square root of 1.5, about 1.2247, where a plain average would give 1.25. Likewise ratios 1 and
  // 2 give 1.4142.
  const Case cases[] = {
      {{1280, 720}, 0.5f, 1},           {{2560, 1440}, 0.5f, 2}, {{640, 360}, 0.5f, 0.5f},
      {{1920, 720}, 0, 1.5f},           {{1920, 720}, 1, 1},     {{1920, 720}, 0.5f, 1.2247449f},
      {{1280, 1440}, 0.5f, 1.4142135f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(engine::CanvasScaleFactor(c.screen, {1280, 720}, c.match), c.scale, 1e-5)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST(UiLayout, AnExpandedCanvasShowsItsWholeReferenceAreaOnEveryScreenShape) {
  struct Case {
    glm::vec2 screen, units;  // the canvas's size in its own units
  };
  // The smaller of the two ratios wins, so neither side drops below 1280 x 720 units. For 1024 x
  // 768 the ratios are 0.8 and 1.067; dividing by 0.8 gives 1280 x 960, with the spare room in the
  // height. For 2560 x 1080 they are 2 and 1.5, and the spare room goes to the width.
  const Case cases[] = {
      {{1280, 720}, {1280, 720}}, {{1920, 1080}, {1280, 720}},      {{1280, 800}, {1280, 800}},
      {{1024, 768}, {1280, 960}}, {{2560, 1080}, {1706.667f, 720}},
  };
  for (const Case& c : cases) {
    engine::Engine engine;
    engine::Entity* corner = nullptr;
    // The builder writes through the captured pointer, so corner may only be used once Boot has
    // built the scene.
    engine::Scenes::Register(0, "Ui", [&](engine::Scene& s) {
      auto& root = s.CreateRoot("Canvas");
      root.Add<engine::RectTransform>().Stretch();
      auto& canvas = root.Add<engine::Canvas>();
      canvas.scaleMode = engine::Canvas::ScaleMode::Expand;
      corner = &root.AddChild("Corner");
      // A child of no size anchored at the top right marks the canvas's far corner. It lands on
      // the screen's right edge only if the stretched root covers the full width in pixels,
      // whatever the scale.
      corner->Add<engine::RectTransform>().Place({1, 1}, {0, 0}, {0, 0});
    });
    engine.Boot();
    const auto at = engine::ScreenRectOf(*corner, c.screen);
    ASSERT_TRUE(at);
    EXPECT_NEAR(at->min.x, c.screen.x, 1e-3) << c.screen.x << "x" << c.screen.y;
    const float scale = engine::ExpandScaleFactor(c.screen, {1280, 720});
    EXPECT_NEAR(c.screen.x / scale, c.units.x, 1e-2) << c.screen.x << "x" << c.screen.y;
    EXPECT_NEAR(c.screen.y / scale, c.units.y, 1e-2) << c.screen.x << "x" << c.screen.y;
  }
}

class CanvasLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Scenes::Register(0, "Ui", [](engine::Scene& s) {
      auto& top = s.CreateRoot("Top");
      top.Add<engine::RectTransform>().Stretch();
      // This root is created first but sorts above the other canvas, so creation order and drawing
      // order disagree and a mix-up of the two shows.
      top.Add<engine::Canvas>().sortingOrder = 5;
      Child(top, "Over", {100, 100});

      auto& canvas = s.CreateRoot("Canvas");
      canvas.Add<engine::RectTransform>().Stretch();
      canvas.Add<engine::Canvas>();
      auto& panel = Child(canvas, "Panel", {400, 200});
      auto& group = panel.Add<engine::CanvasGroup>();
      group.alpha = 0.5f;
      group.interactable = false;
      auto& inner = Child(panel, "Inner", {100, 50});
      // Only alpha is set on the nested group, so a locked Deep must have got its lock from
      // Panel's group further up.
      inner.Add<engine::CanvasGroup>().alpha = 0.5f;
      Child(inner, "Deep", {10, 10});
      Child(canvas, "Later", {20, 20});
      Child(canvas, "Hidden", {20, 20}).SetActive(false);
    });
    engine.Boot();
  }
  // Hangs an image of the given size on the parent's centre. The returned reference lets the
  // caller nest further children or switch the object off.
  static engine::Entity& Child(engine::Entity& parent, const char* name, glm::vec2 size) {
    auto& o = parent.AddChild(name);
    o.Add<engine::RectTransform>().Place({0.5f, 0.5f}, {0, 0}, size);
    o.Add<engine::Image>();
    return o;
  }
  engine::Engine engine;
};

TEST_F(CanvasLayout, NodesComeInDrawingOrderWithTheirGroupsApplied) {
  const auto nodes = engine::LayoutCanvases({2560, 1440});
  std::vector<std::string> names;
  for (const auto& n : nodes) names.push_back(n.object->name);
  // The canvas with the higher sorting order draws last, though its root comes first.
  const std::vector<std::string> expected = {"Canvas", "Panel", "Inner", "Deep",
                                             "Later",  "Top",   "Over"};
  EXPECT_EQ(names, expected);

  // Returns a copy, and a default node when the name is absent, so a missing widget fails the
  // expectations below and is not read through a bad pointer.
  auto find = [&](const char* name) {
    for (const auto& n : nodes)
      if (n.object->name == name) return n;
    return engine::UiNode{};
  };
  const engine::UiNode deep = find("Deep");
  // Nested groups multiply: 0.5 from Panel times 0.5 from Inner.
  EXPECT_FLOAT_EQ(deep.alpha, 0.25f);
  EXPECT_FALSE(deep.interactable);
  EXPECT_EQ(deep.depth, 3);
  // Later is Panel's sibling, so the lock on Panel's group must not reach it.
  EXPECT_TRUE(find("Later").interactable);
  // Twice the reference resolution: a 400 x 200 panel is 800 x 400 pixels, centred.
  const engine::UiRect panel = find("Panel").rect;
  // The screen's centre is (1280, 720); half the panel is 400 x 200 pixels, so x runs from 880 to
  // 1680 and y from 520 to 920.
  EXPECT_FLOAT_EQ(panel.min.x, 880);
  EXPECT_FLOAT_EQ(panel.min.y, 520);
  EXPECT_FLOAT_EQ(panel.max.x, 1680);
  EXPECT_FLOAT_EQ(panel.max.y, 920);

  // The same rectangle from one object, and for an inactive one too.
  auto* hidden = engine::FindByPath("Canvas/Hidden");
  ASSERT_NE(hidden, nullptr);
  const auto r = engine::ScreenRectOf(*hidden, {2560, 1440});
  ASSERT_TRUE(r.has_value());
  // The 20 x 20 widget covers 40 x 40 pixels around (1280, 720), so its left edge is at 1260 and
  // its top at 740.
  EXPECT_FLOAT_EQ(r->min.x, 1260);
  EXPECT_FLOAT_EQ(r->max.y, 740);
}

}  // namespace
