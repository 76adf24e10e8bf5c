/*
 * Runs the player's camera in a headless game at 50 frames a second and checks where it ends up.
 * The fixture puts the target at the origin and the camera on a rig of its own; a test then hands
 * the target over with SetTarget and ticks frames before it reads the camera. The session has to
 * outlive the raw pointers to the scene and its objects.
 */
#include "gameplay/player_camera.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <glm/geometric.hpp>

#include "engine/input.h"
#include "engine/physics/collider.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "support/game_session.h"

namespace {

namespace fs = std::filesystem;
using gravelon::PlayerCamera;

// A target facing +Z on open ground, and optionally a wall 3 m behind it.
class PlayerCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("gravelon-camera-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    session = std::make_unique<gravelon::testing::GameSession>(dir, 1);
    Frames(1);
    engine::Scene& scene = *engine::Scenes::Active();
    target = &scene.CreateRoot("Target");
    camera = &scene.CreateRoot("Rig").Add<PlayerCamera>();
    scene_ = &scene;
  }
  void TearDown() override {
    session.reset();
    fs::remove_all(dir);
  }
  void Wall() {
    auto& wall = scene_->CreateRoot("Wall");
    // Centred 3 m back and 0.5 m thick, the wall has its near face at z = -2.75. It is 20 m wide
    // and reaches from y = -1 to y = 5, so it fills the space behind the target.
    wall.transform().localPosition = {0, 2, -3};
    wall.Add<engine::BoxCollider>().set_size({20, 6, 0.5f});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) session->Tick(1.0f / 50);
  }
  // The target stands at the origin facing +Z, so the distance behind it is the camera's z with
  // the sign turned.
  float Behind() { return -camera->transform().position().z; }

  fs::path dir;
  std::unique_ptr<gravelon::testing::GameSession> session;
  engine::Scene* scene_ = nullptr;
  engine::Entity* target = nullptr;
  PlayerCamera* camera = nullptr;
};

TEST_F(PlayerCameraTest, SitsBehindAndAboveLookingAtTheTarget) {
  camera->SetTarget(target);
  Frames(5);
  EXPECT_NEAR(Behind(), camera->distance, 0.3f);
  EXPECT_GT(camera->transform().position().y, 1.5f);
  EXPECT_GT(camera->transform().forward().z, 0.8f);
}

TEST_F(PlayerCameraTest, PullsInRatherThanGoingThroughAWall) {
  Wall();
  Frames(2);  // the wall's collider is in the world
  camera->SetTarget(target);
  Frames(5);
  // 3 - 0.25 is the wall's near face, and 0.01 allows for rounding. The lower bound below keeps
  // the camera from collapsing into the target.
  EXPECT_LT(Behind(), 3 - 0.25f + 0.01f) << "in front of the wall, not past it";
  EXPECT_GT(Behind(), 0.4f);
}

TEST_F(PlayerCameraTest, CSwitchesToTheBonnetViewAndBack) {
  camera->SetTarget(target);
  // The key is down for one frame and up for the next, so the later press counts as a new one.
  engine::Input::SetKey(engine::KeyCode::C, true);
  Frames(1);
  engine::Input::SetKey(engine::KeyCode::C, false);
  Frames(1);
  EXPECT_EQ(camera->view, PlayerCamera::View::Bonnet);
  // The bonnet view sits on the offset point itself, in the target's own space, with no lag left.
  EXPECT_LT(glm::distance(camera->transform().position(),
                          target->transform().TransformPoint(camera->bonnetOffset)),
            1e-3f);
  engine::Input::SetKey(engine::KeyCode::C, true);
  Frames(1);
  engine::Input::SetKey(engine::KeyCode::C, false);
  EXPECT_EQ(camera->view, PlayerCamera::View::Chase);
}

}  // namespace
