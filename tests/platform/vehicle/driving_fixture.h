#pragma once
// The smallest world a vehicle drives in: the Bullet server, a flat ground (with an
// optional low-grip patch and slope placed by the test), and a car or a motorcycle
// built as the catalogue builds one (a controller with wheel colliders), driven by
// script-like input at the game's fixed step.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/physics/bullet/bullet_physics_server.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "platform/vehicle/controller_settings.h"
#include "platform/vehicle/vehicle_driver.h"

namespace platform::testing {

class DrivingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ControllerSettings::Reset();
    engine_ = std::make_unique<engine::Engine>();
    engine_->SetPhysicsBackend(engine::CreateBulletPhysicsServer());
    engine::Scenes::Register(0, "Track", [](engine::Scene&) {});
    engine_->Boot();
    // Tiles: Bullet's ray against one huge box is off by centimetres.
    for (int x = -1; x <= 1; ++x)
      for (int z = -1; z < 50; ++z) Box("Ground", {x * 40.0f, -0.5f, z * 40.0f}, {40, 1, 40}, 0.6f);
  }
  void TearDown() override {
    engine_.reset();
    ControllerSettings::Reset();
  }

 public:
  // A static box of `size` centred at `at`, tilted `pitch` degrees about X.
  engine::Entity& Box(const std::string& name, const glm::vec3& at, const glm::vec3& size,
                      float friction, float pitch = 0) {
    auto& o = engine::Scenes::Active()->CreateRoot(name);
    o.transform().localPosition = at;
    o.transform().set_localEulerAngles({pitch, 0, 0});
    auto& box = o.Add<engine::BoxCollider>();
    box.set_size(size);
    engine::PhysicsMaterial m;
    m.name = name;
    m.friction = friction;
    box.set_material(m);
    return o;
  }

  struct Built {
    VehicleController* controller;
    VehicleDriver* driver;
  };

  // A family car (or a sport bike) standing at `at` facing +Z, its handling `h`.
  Built Make(VehicleType type, const VehicleHandling& h, const glm::vec3& at = {0, 0, 0},
             float torque = 260, float brake = 1900, float maxSpeed = 180) {
    auto root = engine::Entity::Create("PlayerVehicle");
    root->transform().localPosition = at;
    auto& controller = root->Add<VehicleController>();
    controller.vehicleType = type;
    controller.maxEngineTorque = torque;
    controller.brakeTorque = brake;
    controller.maxSpeed = maxSpeed;
    const bool car = type == VehicleType::Car;
    auto& wheels = root->AddChild("Wheels");
    const int count = car ? 4 : 2;
    for (int i = 0; i < count; ++i) {
      const bool front = car ? i < 2 : i == 0;
      const float r = car ? 0.34f : 0.31f;
      auto& collider = wheels.AddChild("Wheel" + std::to_string(i));
      const float x = car ? (i % 2 ? 0.78f : -0.78f) : 0.0f;
      const float z = car ? (front ? 1.35f : -1.35f) : (front ? 0.7f : -0.7f);
      collider.transform().localPosition = {x, r, z};
      if (car) {
        auto& c = collider.Add<CarWheelCollider>();
        c.radius = r;
        c.suspensionDistance = 0.2f;
      } else {
        collider.Add<BikeWheelCollider>().radius = r;
      }
      auto& model = collider.AddChild("Model");
      VehicleController::Wheel wheel;
      wheel.collider = &collider;
      wheel.wheelModel = &model;
      wheel.canSteer = front;
      wheel.canPower = !front;
      controller.wheels.push_back(std::move(wheel));
    }
    auto& live = engine::Scenes::Active()->AddRoot(std::move(root));
    auto& driver = VehicleDriver::Attach(live, h);
    driver.useExternalInput = true;
    Frames(1);
    return {&controller, &driver};
  }

  static VehicleHandling Bike() {
    VehicleHandling h;
    h.mass = 200;
    h.centerOfMass = {0, 0.6f, 0};
    h.hullCenter = {0, 0.75f, 0};
    h.hullSize = {0.35f, 0.7f, 1.6f};
    h.gears = {14, 10, 8, 6.6f, 5.6f, 5};
    h.springHz = 2.2f;
    h.dampingRatio = 0.7f;
    h.antiRoll = 0;
    h.maxLean = 50;
    h.frontBrakeShare = 0.7f;
    h.dragArea = 0.35f;
    h.downforce = 0;
    return h;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Tick(0.02f);
  }
  void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }

  static glm::vec3 Position(const Built& b) { return b.driver->transform().position(); }
  static float Speed(const Built& b) { return b.controller->speed; }

 protected:
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace platform::testing
