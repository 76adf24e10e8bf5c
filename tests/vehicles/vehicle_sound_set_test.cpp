/*
 * Checks how sound choices become objects on a live vehicle. The engine sound hangs under the
 * vehicle and the extras hang under the engine sound, so replacing or losing the engine takes them
 * along. The chosen numbers live apart from those objects, which lets a saved choice be fitted
 * again on rebuild.
 */
#include "vehicle_test_support.h"
#include "vehicles/vehicle_sounds.h"

namespace vehicle_test {
namespace {

const gravelon::VehicleSounds::VehicleSound& Catalogue() {
  return gravelon::VehicleSounds::manage->vehicleSounds;
}

TEST_F(VehicleSceneTest, ExtrasHangUnderTheEngineAndZeroRemovesThem) {
  VehicleProperties& v = Spawn(kFullCar);
  // Extras count from 1 because 0 means none, so choice 3 is catalogue element 2.
  v.Set_GearboxSound(3);
  ASSERT_TRUE(v.vehicleSound.GearBoxSound);
  EXPECT_EQ(v.vehicleSound.GearBoxSound->name, Catalogue().gearboxes[2].gearbox->name());
  EXPECT_EQ(v.vehicleSound.GearBoxSound->parent(), v.vehicleSound.EngineSound.get());
  EXPECT_EQ(v.vehicleSound.EngineSound->parent(), &v.entity());
  v.Set_GearboxSound(0);
  // Destruction takes effect at the end of a frame, so one must pass before the engine's children
  // are counted.
  Frame();
  EXPECT_FALSE(v.vehicleSound.GearBoxSound);
  EXPECT_EQ(v.gearBoxSound, 0);
  EXPECT_EQ(v.vehicleSound.EngineSound->children().size(), 0u);
}

TEST_F(VehicleSceneTest, ANewEngineDropsTheExtrasUntilTheVehicleIsRebuilt) {
  VehicleProperties& v = Spawn(kFullCar);
  v.Set_ChargerSound(1);
  ASSERT_TRUE(v.vehicleSound.ChargerSound);
  v.Set_EngineSound(2, 1);
  Frame();
  EXPECT_FALSE(v.vehicleSound.ChargerSound);
  EXPECT_EQ(v.chargerSound, 1);
  // Family 2 is sport, and the sound index within a family counts from 0.
  EXPECT_EQ(v.vehicleSound.EngineSound->name, Catalogue().enignes.sport[1].exteriorSounds->name());
  v.SaveVehicle();
  Remove(v);
  VehicleProperties& w = Spawn(kFullCar);
  ASSERT_TRUE(w.vehicleSound.ChargerSound);
  EXPECT_EQ(w.vehicleSound.ChargerSound->parent(), w.vehicleSound.EngineSound.get());
}

TEST_F(VehicleSceneTest, AnEngineFamilyOutsideTheFourLeavesNoEngineSound) {
  VehicleProperties& v = Spawn(kFullCar);
  v.Set_EngineSound(4, 0);
  v.Set_ChargerSound(2);  // nothing to hang it on; the choice is kept
  Frame();
  EXPECT_FALSE(v.vehicleSound.EngineSound);
  EXPECT_FALSE(v.vehicleSound.ChargerSound);
  EXPECT_EQ(v.engineType, 4);
  EXPECT_EQ(v.chargerSound, 2);
}

TEST_F(VehicleSceneTest, HornGoesToTheControllerAndItsSource) {
  VehicleProperties& v = Spawn(kFullCar);
  v.Set_HornSound(3);
  // Horns have no "none" choice here, so number 3 is element 3 directly.
  EXPECT_EQ(v.controller->hornClip, Catalogue().horns[3]);
  EXPECT_EQ(v.controller->hornSource->clip, Catalogue().horns[3]);
  v.Set_HornSound(40);  // no such horn: the clip stays
  EXPECT_EQ(v.controller->hornClip, Catalogue().horns[3]);
}

}  // namespace
}  // namespace vehicle_test
