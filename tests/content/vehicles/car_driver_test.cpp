/*
 * Turns a front wheel hub by hand under a seated driver and checks that the hands follow the
 * steering wheel. The hub's rotation is the only input: the session is ticked after each change,
 * then the wrists are compared with the grips.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "content/vehicles/car_driver.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "runner/session.h"

namespace gravelon {
namespace {

namespace fs = std::filesystem;

// A bare car: a controller with one steerable front hub, and the game's driver seated.
class CarDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps runs that go on at the same time out of each other's folders.
    dir = fs::temp_directory_path() / ("gravelon-car-driver-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    session = std::make_unique<runner::Session>(runner::SessionOptions{dir, 3, true});
    Tick(1);
    car = &engine::Scenes::Active()->CreateRoot("Car");
    auto& controller = car->Add<platform::VehicleController>();
    hub = &car->AddChild("FL");
    hub->transform().localPosition = {-0.8f, 0.3f, 1.3f};
    platform::VehicleController::Wheel wheel;
    wheel.collider = hub;
    wheel.canSteer = true;
    controller.wheels.push_back(wheel);
    content::vehicles::AddCarDriver(*car, {-0.4f, 0.5f, 0}, controller);
    Tick(1);
  }
  void TearDown() override {
    // The session goes first, so that it is no longer using the folder when that is deleted.
    session.reset();
    fs::remove_all(dir);
  }
  void Tick(int frames) {
    for (int i = 0; i < frames; ++i) session->Tick(1.0f / 50);
  }
  void Steer(float degrees) {
    hub->transform().localRotation = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
  }
  // The path must exist, because the result of Find is used unchecked.
  glm::vec3 At(const char* path) { return car->transform().Find(path)->position(); }

  fs::path dir;
  std::unique_ptr<runner::Session> session;
  engine::Entity* car = nullptr;
  engine::Entity* hub = nullptr;
};

TEST_F(CarDriverTest, HandsStayOnTheRimWhileTheWheelTurns) {
  // Taken before the first Steer, so later heights are compared with the wheel at rest.
  const glm::vec3 rightGripAtRest = At("SteeringWheel/RightGrip");
  struct Case {
    float lock;       // degrees of road-wheel lock, positive right
    int rightGripUp;  // which way the right hand moves: +1 up, -1 down, 0 stays
  };
  const Case cases[] = {{0, 0}, {15, -1}, {35, -1}, {-20, 1}, {-35, 1}};
  for (const Case& c : cases) {
    Steer(c.lock);
    Tick(2);
    const glm::vec3 left = At("SteeringWheel/LeftGrip"), right = At("SteeringWheel/RightGrip");
    EXPECT_LT(glm::distance(At("Driver/Armature/Spine/ShoulderL/ElbowL/WristL"), left), 0.01f)
        << c.lock;
    EXPECT_LT(glm::distance(At("Driver/Armature/Spine/ShoulderR/ElbowR/WristR"), right), 0.01f)
        << c.lock;
    // Multiplied by the expected direction below, a move the right way comes out positive: a fall
    // of 0.05 with -1 gives 0.05, above the 0.03 required.
    const float rise = right.y - rightGripAtRest.y;
    if (c.rightGripUp == 0)
      EXPECT_NEAR(rise, 0, 0.002f) << c.lock;
    else
      EXPECT_GT(rise * c.rightGripUp, 0.03f) << "turning right is clockwise; lock " << c.lock;
  }
}

}  // namespace
}  // namespace gravelon
