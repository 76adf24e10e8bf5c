/*
 * Ticks an orbit camera at 60 frames a second and checks where it ends up, first by gliding to a
 * preset and then by feeding it touches. SetUp builds the scene with target and camera; the tests
 * then read position, yaw and pitch back from the camera.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "platform/camera/orbit_camera.h"

namespace {

class OrbitCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Scenes::Register(0, "T", [this](engine::Scene& s) {
      target = &s.CreateRoot("Target").transform();
      camera = &s.CreateRoot("Camera").Add<platform::OrbitCamera>();
      camera->target = target;
    });
    // Scene 0 is built here, which fills both pointers before a test uses them.
    engine.Boot();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(1.0f / 60);
  }
  engine::Engine engine;
  engine::Transform* target = nullptr;
  platform::OrbitCamera* camera = nullptr;
};

TEST_F(OrbitCameraTest, GlidesToAPresetAndLooksDownAtItsTargetFromAbove) {
  camera->ActivatePreset({"side", nullptr, 90, 20, 6, {0, 0.5f, 0}});
  EXPECT_TRUE(camera->isMovingToPreset());
  // Four seconds, enough for the glide to finish.
  Frames(240);
  EXPECT_FALSE(camera->isMovingToPreset());
  const glm::vec3 p = camera->transform().position();
  EXPECT_GT(p.y, 0.5f);                           // above the pivot
  EXPECT_LT(camera->transform().forward().y, 0);  // looking down
  EXPECT_NEAR(glm::length(p - glm::vec3(0, 0.5f, 0)), 6, 1e-3);
}

TEST_F(OrbitCameraTest, ADragOrbitsOnlyWhileOrbitingIsOnAndPitchStaysInItsLimits) {
  Frames(240);
  const float yaw = camera->yaw();
  // One finger goes down, moves and lifts, a frame for each, so the next drag starts afresh.
  auto drag = [&](glm::vec2 from, glm::vec2 to) {
    engine::Input::SetTouches({{0, from, {0, 0}, engine::TouchPhase::Began}});
    Frames(1);
    engine::Input::SetTouches({{0, to, to - from, engine::TouchPhase::Moved}});
    Frames(1);
    engine::Input::SetTouches({});
    Frames(1);
  };
  camera->canOrbit = false;
  drag({100, 100}, {200, 100});
  EXPECT_FLOAT_EQ(camera->yaw(), yaw);
  camera->canOrbit = true;
  drag({100, 100}, {200, 100});
  EXPECT_NE(camera->yaw(), yaw);
  // A 5100-pixel drag pushes pitch far towards one limit; checking both makes its direction
  // irrelevant.
  drag({100, 100}, {100, -5000});
  EXPECT_LE(camera->pitch(), camera->maxVerticalAngle);
  EXPECT_GE(camera->pitch(), camera->minVerticalAngle);
}

}  // namespace
