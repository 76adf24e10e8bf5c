/*
 * Exercises the vehicle controller without a physics backend or a driver: wheel radii, shared
 * handling presets, the garage rev preview and wheel changes. Each test builds controllers by hand
 * in a booted scene, changes their public state and, where the effect takes time, ticks the engine
 * at 60 frames per second. The handling settings are global, so they are reset both before and
 * after each test; otherwise a preset chosen in one would carry over into the next.
 */
#include "platform/vehicle/vehicle_controller.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/scene.h"
#include "platform/vehicle/controller_settings.h"

namespace platform {
namespace {

// A bare two-wheeled and a four-wheeled controller in an otherwise empty scene.
class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ControllerSettings::Reset();
    engine_ = std::make_unique<engine::Engine>();
    // Registered before Boot so that there is an active scene for Make to add its vehicles to.
    engine::Scenes::Register(0, "Controllers", [](engine::Scene&) {});
    engine_->Boot();
  }
  void TearDown() override {
    engine_.reset();
    ControllerSettings::Reset();
  }

  // The root moves into the scene, which then keeps the vehicle alive; the returned reference is
  // good only for as long as the scene holds it. No frame is run here.
  VehicleController& Make(VehicleType type, float radius) {
    auto root = engine::Entity::Create("Vehicle");
    auto& controller = root->Add<VehicleController>();
    controller.vehicleType = type;
    for (int i = 0; i < (type == VehicleType::Car ? 4 : 2); ++i) {
      auto& collider = root->AddChild("Wheel" + std::to_string(i));
      if (type == VehicleType::Car)
        collider.Add<CarWheelCollider>().radius = radius;
      else
        collider.Add<BikeWheelCollider>().radius = radius;
      auto& model = collider.AddChild("Model");
      model.AddChild("Visual");
      VehicleController::Wheel wheel;
      wheel.collider = &collider;
      wheel.wheelModel = &model;
      // Wheels 0 and 1 of a car, or wheel 0 of a bike, steer, and the rest are driven. The rev
      // preview test relies on this split.
      wheel.canSteer = i < (type == VehicleType::Car ? 2 : 1);
      wheel.canPower = !wheel.canSteer;
      controller.wheels.push_back(std::move(wheel));
    }
    engine::Scenes::Active()->AddRoot(std::move(root));
    return controller;
  }

  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine_->Tick(1.0f / 60);
  }

 private:
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(ControllerTest, BaseRadiusIsTheColliderRadiusAtItsFirstLookup) {
  VehicleController& car = Make(VehicleType::Car, 0.4f);
  VehicleController& bike = Make(VehicleType::Motorcycle, 0.3f);
  // Calling carCollider() is itself a lookup, so 0.4 must be on record before 0.55 is written.
  // baseRadius() is first asked after the change and must still answer 0.4.
  car.wheels[0].carCollider()->radius = 0.55f;
  bike.wheels[1].bikeCollider()->radius = 0.1f;
  EXPECT_FLOAT_EQ(car.wheels[0].baseRadius(), 0.4f);
  EXPECT_FLOAT_EQ(bike.wheels[1].baseRadius(), 0.3f);
  EXPECT_EQ(bike.wheels[0].carCollider(), nullptr);
}

TEST_F(ControllerTest, TheSharedPresetOverridesEveryVehicleAndIgnoresUnknownNumbers) {
  VehicleController& a = Make(VehicleType::Car, 0.35f);
  VehicleController& b = Make(VehicleType::Motorcycle, 0.3f);
  // With no shared preset chosen yet, the vehicle's own one counts, and OnBehaviorChanged makes it
  // take effect.
  a.ownBehavior = ControllerSettings::BehaviorPresets()[3];
  a.OnBehaviorChanged();
  EXPECT_EQ(a.behaviorIndex(), 3);
  EXPECT_TRUE(ControllerSettings::SetBehavior(4));
  EXPECT_EQ(a.behavior().name, "Fun");
  EXPECT_EQ(b.behavior().name, "Fun");
  // -1 and 5 lie just outside the valid 0 to 4. A refused number leaves the earlier choice of 4 in
  // force.
  for (int bad : {-1, 5, 9}) EXPECT_FALSE(ControllerSettings::SetBehavior(bad));
  EXPECT_EQ(a.behaviorIndex(), 4);
  // One made later starts under the override.
  EXPECT_EQ(Make(VehicleType::Car, 0.35f).behavior().name, "Fun");
}

TEST_F(ControllerTest, RevPreviewRevsAndSpinsOnlyTheDrivenWheelsWhileHeldStill) {
  VehicleController& car = Make(VehicleType::Car, 0.35f);
  car.inGarage = true;
  // A leftover speed, which the preview has to bring to zero.
  car.speed = 50;
  car.SetRevPreview(true);
  Frame(90);  // full revs within the garage's two-second preview
  EXPECT_FLOAT_EQ(car.speed, 0);
  EXPECT_FLOAT_EQ(car.engineRPM, car.maxEngineRPM);
  EXPECT_TRUE(car.smokeEmitting());
  EXPECT_EQ(car.wheels[0].spinAngle(), 0);
  EXPECT_NE(car.wheels[3].spinAngle(), 0);
  car.SetRevPreview(false);
  // Two seconds for the revs to fall back to idle.
  Frame(120);
  EXPECT_FLOAT_EQ(car.engineRPM, car.minEngineRPM);
  EXPECT_FALSE(car.smokeEmitting());
}

TEST_F(ControllerTest, ChangingWheelsFollowsTheRimRule) {
  VehicleController& car = Make(VehicleType::Car, 0.42f);
  auto named = [](const char* n) { return std::make_shared<engine::Material>(n); };
  // A style model with one slot meant for the rim paint and one that is not.
  engine::Template style("Style", [&](engine::Entity& root) {
    auto& r = root.Add<engine::MeshRenderer>();
    r.sharedMaterials = {named("RimMaterial"), named("Tyre")};
  });
  const WheelStyle entry{"Style", &style, 0.35f};
  // The paint is itself named "Rim". Once it sits in the first slot, that slot matches the name
  // rule in the second change, although "RimMaterial" was there at first.
  auto paint = named("Rim");

  car.ChangeWheels(&entry, paint, /*replaceModels=*/true);
  Frame();
  auto* model = car.wheels[0].wheelModel.get();
  // Make gave each model a "Visual" child, so a count of one shows that it was replaced, not
  // joined, by the style.
  ASSERT_EQ(model->children().size(), 1u);
  auto& copy = *model->children()[0];
  EXPECT_EQ(copy.name, "Style");
  // The style is drawn for a radius of 0.35 and the collider has 0.42, so the copy is scaled by
  // 1.2.
  EXPECT_NEAR(copy.transform().localScale.x, 0.42f / 0.35f, 1e-5f);
  // A reference to the live list, so the later repaint shows through it. That needs the copy to
  // survive, which is checked by its address.
  const auto& slots = copy.Get<engine::MeshRenderer>()->sharedMaterials;
  EXPECT_EQ(slots[0], paint);
  EXPECT_EQ(slots[1]->name(), "Tyre");

  // Fixed rims keep their models; only slots named "Rim" take the paint.
  auto again = named("Rim");
  car.ChangeWheels(&entry, again, /*replaceModels=*/false);
  EXPECT_EQ(model->children()[0].get(), &copy);
  EXPECT_EQ(slots[0], again);
  car.ChangeWheels(nullptr, nullptr, true);  // nothing to put on: nothing changes
  Frame();
  EXPECT_EQ(model->children().size(), 1u);
}

}  // namespace
}  // namespace platform
