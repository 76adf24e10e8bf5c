// A load held at 0.9 activates the scene it was asked for even when scenes are
// registered while it waits.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/object_path.h"
#include "engine/scene.h"

namespace {

TEST(HeldLoad, ActivatesTheAskedSceneAfterManyRegistrationsWhileHeld) {
  engine::Engine engine;
  engine::Scenes::Register(0, "Boot", [](engine::Scene& s) { s.CreateRoot("InBoot"); });
  engine::Scenes::Register(1, "Garage", [](engine::Scene& s) { s.CreateRoot("InGarage"); });
  engine.Boot();
  auto op = engine::Scenes::LoadInBackground(1);
  op->activateWhenLoaded = false;
  engine.Tick(0.016f);
  // Enough new entries that the registry's storage moves.
  for (int i = 0; i < 200; ++i)
    engine::Scenes::Register("Extra" + std::to_string(i), [](engine::Scene&) {});
  op->activateWhenLoaded = true;
  engine.Tick(0.016f);
  EXPECT_TRUE(op->done());
  EXPECT_EQ(engine::Scenes::Active()->buildIndex(), 1);
  EXPECT_NE(engine::FindByPath("InGarage"), nullptr);
}

}  // namespace
