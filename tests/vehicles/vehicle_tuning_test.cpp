/*
 * Checks that tuning setters act at once on the live wheels and controller, without a save or
 * rebuild. Wheel setters store the value in the record and pass it to the wheels of one axle,
 * whereas the handling preset is shared through the global controller settings and so reaches
 * other vehicles too.
 */
#include "vehicle_test_support.h"

namespace vehicle_test {
namespace {

using gravelon::BehaviorTypes;

TEST_F(VehicleSceneTest, HeightScaleGrowsTheColliderFromItsBaseRadiusWithoutBuildingUp) {
  for (const char* id : {kFullCar, kSportbike}) {
    SCOPED_TRACE(id);
    VehicleProperties& v = Spawn(id);
    const bool car = v.controller->vehicleType == platform::VehicleType::Car;
    // Cars and motorcycles keep the radius in different collider types, so the same checks run on
    // both through this helper.
    auto radius = [car](platform::VehicleController::Wheel* w) {
      return car ? w->carCollider()->radius : w->bikeCollider()->radius;
    };
    auto* front = v.frontWheels.front();
    auto* rear = v.rearWheels.front();
    const float base = front->baseRadius();
    ASSERT_GT(base, 0);
    v.SetFrontHightScale(1.6f);
    // Repeated on purpose: the radius is worked out from the base each time, so a second call must
    // not add to the first. It changes by a third of the scale's distance from 1: 1.6 adds 0.6 / 3
    // = 0.2, and 0.7 takes away 0.3 / 3 = 0.1.
    v.SetFrontHightScale(1.6f);
    EXPECT_NEAR(radius(front), base + 0.2f, 1e-5f);
    EXPECT_NEAR(radius(rear), rear->baseRadius(), 1e-6f);  // rear untouched
    v.SetFrontHightScale(0.7f);
    EXPECT_NEAR(radius(front), base - 0.1f, 1e-5f);
    v.SetFrontHightScale(1.2f);
    v.SetFrontWidthScale(1.5f);
    // Setting the width afterwards keeps the height: x takes 1.5 while y and z stay at 1.2.
    EXPECT_EQ(front->wheelModel->transform().localScale, glm::vec3(1.5f, 1.2f, 1.2f));
    EXPECT_EQ(v.frontHightScale, 1.2f);
    EXPECT_EQ(v.frontWidthScale, 1.5f);
    EXPECT_EQ(rear->wheelModel->transform().localScale, glm::vec3(1));
  }
}

TEST_F(VehicleSceneTest, WheelGeometrySettersReachOnlyTheirAxle) {
  VehicleProperties& v = Spawn(kFullCar);
  ASSERT_EQ(v.frontWheels.size(), 2u);
  ASSERT_EQ(v.rearWheels.size(), 2u);
  // Front and rear get different values for each setting, so a setter that reached the wrong axle
  // would fail one of the loops below.
  v.SetFrontSuspensions(0.35f);
  v.SetRearSuspensions(0.12f);
  v.SetFrontCambers(-5);
  v.SetRearCambers(3);
  v.SetFrontOffset(0.04f);
  v.SetRearOffset(-0.02f);
  for (auto* w : v.frontWheels) {
    EXPECT_FLOAT_EQ(w->carCollider()->suspensionDistance, 0.35f);
    EXPECT_FLOAT_EQ(w->camber(), -5);
    EXPECT_FLOAT_EQ(w->offset(), 0.04f);
  }
  for (auto* w : v.rearWheels) {
    EXPECT_FLOAT_EQ(w->carCollider()->suspensionDistance, 0.12f);
    EXPECT_FLOAT_EQ(w->camber(), 3);
    EXPECT_FLOAT_EQ(w->offset(), -0.02f);
  }
  // Offset pushes each model outward on its own side.
  EXPECT_LT(v.rearWheels[0]->wheelModel->transform().localPosition.x *
                v.rearWheels[1]->wheelModel->transform().localPosition.x,
            0);
}

TEST_F(VehicleSceneTest, ModeOptionsReachTheControllerFlagsInOrder) {
  VehicleProperties& v = Spawn(kFullCar);
  v.Set_TuningModeOptions(true, false, false, true, false, true, true, false);
  const auto& c = *v.controller;
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ((std::array{c.ABS, c.ESP, c.TCS, c.useNOS, c.useTurbo, c.steeringHelper,
                        c.tractionHelper, c.exhaustFlame}),
            (std::array{true, false, false, true, false, true, true, false}));
  EXPECT_EQ((std::array{v.ABS, v.ESP, v.TCS, v.NOS, v.Turbo, v.SteeringHelper, v.TractionHelper,
                        v.ExhaustFlame}),
            (std::array{true, false, false, true, false, true, true, false}));
}

TEST_F(VehicleSceneTest, HandlingPresetIsGlobalAndANumberOutsideThePresetsKeepsTheLastOne) {
  VehicleProperties& a = Spawn(kFullCar);
  VehicleProperties& b = Spawn(kSportbike);
  a.Set_TuningModeType(1);
  EXPECT_EQ(a.behaviorTypes, BehaviorTypes::Drift);
  // The preset was set through one vehicle, yet both controllers must report it.
  for (auto* v : {&a, &b}) {
    EXPECT_EQ(v->controller->behaviorIndex(), 1);
    EXPECT_EQ(v->controller->behavior().name, "Drift");
  }
  a.Set_TuningModeType(9);
  // The record keeps the number 9 as given, but the behaviour type and the shared index stay on
  // Drift, the last valid preset.
  EXPECT_EQ(a.modeBehaviorType, 9);
  EXPECT_EQ(a.behaviorTypes, BehaviorTypes::Drift);
  EXPECT_EQ(b.controller->behaviorIndex(), 1);
  EXPECT_EQ(platform::ControllerSettings::Get().behaviorSelectedIndex, 1);
}

}  // namespace
}  // namespace vehicle_test
