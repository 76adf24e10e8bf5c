/*
 * Ticks a scene with a camera and a grading effect on one entity, and reads the lookup table and
 * amount the effect leaves on the camera after each change.
 */
#include "platform/grading/color_grading.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"

namespace {

// The renderer reads the grading from the camera: what the effect hands it must follow
// the effect being switched, its table being changed and its intensity.
TEST(ColorGradingTest, TheCameraGradesExactlyWhileTheEffectIsOnWithATable) {
  engine::Engine engine;
  engine::Camera* camera = nullptr;
  platform::ColorGrading* effect = nullptr;
  engine::Scenes::Register(0, "T", [&](engine::Scene& s) {
    auto& root = s.CreateRoot("Camera");
    camera = &root.Add<engine::Camera>();
    effect = &root.Add<platform::ColorGrading>();
    // Off from the start, so the first frame shows that a table alone does not grade.
    effect->set_enabled(false);
  });
  engine.Boot();
  auto warm = std::make_shared<engine::Texture2D>(256, 16);
  auto cool = std::make_shared<engine::Texture2D>(256, 16);
  auto frame = [&] { engine.Tick(1.0f / 60); };

  effect->lookupTable = warm;
  frame();
  EXPECT_EQ(camera->colorLookup, nullptr) << "off: no grading";

  effect->set_enabled(true);
  frame();
  EXPECT_EQ(camera->colorLookup, warm);
  EXPECT_FLOAT_EQ(camera->colorLookupAmount, 1);

  effect->lookupTable = cool;
  // Above the range on purpose: 1.5 must reach the camera as 1.
  effect->intensity = 1.5f;
  frame();
  EXPECT_EQ(camera->colorLookup, cool) << "a new table shows at once";
  EXPECT_FLOAT_EQ(camera->colorLookupAmount, 1) << "the amount stays within 0..1";

  effect->lookupTable = nullptr;
  frame();
  EXPECT_FLOAT_EQ(camera->colorLookupAmount, 0) << "no table, no grading";

  effect->lookupTable = warm;
  frame();
  // No frame follows, so switching off must itself clear the camera and cannot leave that to the
  // next tick.
  effect->set_enabled(false);
  EXPECT_EQ(camera->colorLookup, nullptr) << "switched off, the picture is plain at once";
  EXPECT_FLOAT_EQ(camera->colorLookupAmount, 0);
}

}  // namespace
