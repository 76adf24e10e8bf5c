#include "platform/flare/lens_flare.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"

namespace {

// The renderer draws the flare the light carries: the weather's flare must reach it and
// leave it when the holder goes.
TEST(LensFlareTest, TheHeldFlareReachesItsLightAndLeavesWithTheHolder) {
  engine::Engine engine;
  engine::Light* light = nullptr;
  platform::LensFlareHolder* holder = nullptr;
  engine::Scenes::Register(0, "T", [&](engine::Scene& s) {
    auto& sun = s.CreateRoot("Sun");
    light = &sun.Add<engine::Light>();
    light->type = engine::Light::Type::Directional;
    holder = &sun.Add<platform::LensFlareHolder>();
  });
  engine.Boot();
  holder->flare = {"Low Sun", {1, 0.6f, 0.3f, 1}, 1.3f};
  engine.Tick(1.0f / 60);
  EXPECT_FLOAT_EQ(light->flareBrightness, 1.3f);
  EXPECT_FLOAT_EQ(light->flareColor.g, 0.6f);

  holder->flare.brightness = -2;
  engine.Tick(1.0f / 60);
  EXPECT_FLOAT_EQ(light->flareBrightness, 0) << "a negative strength draws nothing";

  holder->flare.brightness = 0.4f;
  engine.Tick(1.0f / 60);
  holder->set_enabled(false);
  EXPECT_FLOAT_EQ(light->flareBrightness, 0);
}

}  // namespace
