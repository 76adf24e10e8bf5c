/*
 * Checks how a vehicle's stored profile turns into a live vehicle and back. A test usually writes
 * keys or calls setters, then spawns a copy, whose first frame loads the profile, and compares its
 * fields, materials and controller with expected values. Setters change the live copy, SaveVehicle
 * writes it to the profile, and a later Spawn of the same ID reads it back. Order therefore
 * matters: keys must be in the store before Spawn, and a purchased upgrade reaches the controller
 * on the next build. Tests share no profile, because the fixture opens a fresh data folder for
 * each.
 */
#include <set>

#include "codec/base64.h"
#include "platform/painting/png_codec.h"
#include "vehicle_test_support.h"
#include "vehicles/vehicle_keys.h"
#include "vehicles/vehicle_sounds.h"

namespace vehicle_test {
namespace {

using engine::Color;
using gravelon::BehaviorTypes;
namespace keys = gravelon::vehicle_keys;

std::string Key(std::string_view prefix, const VehicleProperties& v) {
  return keys::Key(prefix, v.ID);
}

// Every profile key that belongs to vehicle `id`.
std::set<std::string> StoredKeysOf(const std::string& id) {
  // A set, so the result compares directly with an expected set of keys whatever order the
  // prefixes are listed in.
  std::set<std::string> found;
  for (auto prefix : keys::kCustomisation)
    if (ProfileStore::HasValue(keys::Key(prefix, id))) found.insert(keys::Key(prefix, id));
  // The body decal key is looked up apart from the kCustomisation list, which is why a full save
  // is counted as that list's size plus one.
  if (ProfileStore::HasValue(keys::Key(keys::kBodyDecale, id)))
    found.insert(keys::Key(keys::kBodyDecale, id));
  return found;
}

TEST_F(VehicleSceneTest, FreshVehicleLoadsTheDefaults) {
  VehicleProperties& v = Spawn(kFullCar);
  const VehicleProperties& entry = Entry(kFullCar);
  auto* c = v.controller;
  // Asserted rather than expected, because the checks below dereference the controller.
  ASSERT_NE(c, nullptr);

  EXPECT_EQ(v.BodyMaterial->GetColor("_Color"), Color::white());
  EXPECT_FLOAT_EQ(v.BodyMaterial->GetFloat("_ReflectionAmount"), 0.25f);
  EXPECT_EQ(v.RimMaterial->GetColor("_Color"), Color::white());
  EXPECT_FLOAT_EQ(v.rimRef, 0.9f);
  EXPECT_EQ(v.GlassMaterial->GetColor("_Color"), (Color{0, 0, 0, 0.5f}));
  EXPECT_FLOAT_EQ(v.GlassMaterial->GetFloat("_ReflectionAmount"), 0.6f);
  EXPECT_EQ(c->headLightsColor(), Color::white());
  EXPECT_EQ(c->brakeLightsColor(), Color::red());
  EXPECT_EQ(c->groundMaterials[0].smokeColor, Color::white());
  EXPECT_FALSE(v.neonLight);
  EXPECT_FALSE(v.policeLight);

  EXPECT_TRUE(c->ABS && c->ESP && c->TCS && c->useNOS && c->useTurbo && c->steeringHelper &&
              c->tractionHelper && c->exhaustFlame);
  EXPECT_EQ(v.modeBehaviorType, 0);
  EXPECT_EQ(v.behaviorTypes, BehaviorTypes::Racing);
  EXPECT_EQ(c->behaviorIndex(), 0);
  EXPECT_EQ(v.frontWheelScaleNow(), glm::vec3(1));
  EXPECT_EQ(v.rearWheelScaleNow(), glm::vec3(1));

  EXPECT_EQ(v.engineType, entry.engineType);
  EXPECT_EQ(v.engineSound, entry.engineSound);
  ASSERT_TRUE(v.vehicleSound.EngineSound);
  // The live engine sound is matched by name with the template the catalogue gives for the entry's
  // family and sound index.
  EXPECT_EQ(
      v.vehicleSound.EngineSound->name,
      gravelon::VehicleSounds::manage->EngineTemplate(entry.engineType, entry.engineSound)->name());
  // The handles are joined with "or", so one fitted extra is enough to fail this. A stock vehicle
  // has index 0 for each extra, meaning none is fitted.
  EXPECT_FALSE(v.vehicleSound.ChargerSound || v.vehicleSound.GearBoxSound ||
               v.vehicleSound.ShiftingSound || v.vehicleSound.MufflerSound);
  EXPECT_EQ(v.chargerSound + v.gearBoxSound + v.shiftingSound + v.mufflerSound, 0);
  EXPECT_EQ(v.hornSound, entry.hornSound);
  EXPECT_EQ(c->hornClip, gravelon::VehicleSounds::manage->vehicleSounds.horns[entry.hornSound]);
  EXPECT_EQ(c->hornSource->clip, c->hornClip);
  EXPECT_EQ(v.currrentwheel, entry.currrentwheel);

  EXPECT_EQ(v.currrenPlate, "GUEST");
  EXPECT_EQ(v.vehicleBodykit.plateText->text, "GUEST");
  EXPECT_TRUE(v.bodyPaint()->canvas().IsBlank());
  EXPECT_TRUE(StoredKeysOf(v.ID).empty());  // loading writes nothing

  // A signed-in player's name is the plate a new vehicle gets.
  gravelon::AccountHooks::displayName = [] { return std::string("Rider42"); };
  // The vehicle above was never saved, so no plate is stored and the second copy takes its plate
  // from the hook, which had to be set before Spawn.
  EXPECT_EQ(Spawn(kFullCar).currrenPlate, "Rider42");
}

TEST_F(VehicleSceneTest, SavedCustomisationComesBackOnRebuild) {
  int cloudSaves = 0;
  gravelon::AccountHooks::cloudSave = [&] { ++cloudSaves; };
  VehicleProperties& v = Spawn(kFullCar);
  // The order is ABS, ESP, TCS, NOS, turbo, steering helper, traction helper, exhaust flame.
  // Alternating values make a shift by one position visible: ESP must return true while ABS, TCS
  // and turbo return false.
  v.Set_TuningModeOptions(false, true, false, true, false, true, false, true);
  v.Set_TuningModeType(3);
  // The engine is chosen before the charger and muffler because setting an engine drops the extras
  // hanging on the old one.
  v.Set_EngineSound(3, 1);
  v.Set_ChargerSound(2);
  v.Set_MufflerSound(3);
  v.Set_HornSound(2);
  v.SetFrontWidthScale(1.2f);
  v.SetRearHightScale(1.3f);
  v.SetFrontSuspensions(0.31f);
  v.SetRearCambers(-4);
  v.SetFrontOffset(-0.05f);
  // After the colour come the pattern (2) and the matcap (3), which the rebuilt copy is checked
  // for below.
  v.Set_PaintBody({0.2f, 0.4f, 0.6f, 1}, 2, 3, 0.7f);
  v.Set_PaintGlass({0.1f, 0.2f, 0.3f, 1}, 0.3f, 0.2f);
  v.Set_PaintRim({1, 0.5f, 0, 1}, 1, 4, 0.4f);
  v.Set_LightsStyle({1, 1, 0, 1});
  v.Set_BrakeLightsStyle({1, 0, 1, 1});
  v.Set_SmokeStyle({0, 1, 0, 1});
  v.Set_NeonLightsStyle({0, 0, 1, 1});
  v.Set_NeonLight(true);
  v.Set_PoliceLight(true);
  v.Set_WheelStyle(3);
  v.Set_PlateStyle("FAST 1");
  // Option 0 buys one engine level, so the stored level goes from 0 to 1.
  v.Set_TuningExtraPower(0);
  v.SaveVehicle();
  EXPECT_EQ(cloudSaves, 1);
  // Counts one key for each customisation prefix plus the decal, so a setting that SaveVehicle
  // leaves out shows up here.
  EXPECT_EQ(StoredKeysOf(v.ID).size(), keys::kCustomisation.size() + 1);
  // The first copy is gone before the next is spawned, so what the second one shows can only have
  // come through the profile.
  Remove(v);

  VehicleProperties& w = Spawn(kFullCar);
  EXPECT_FALSE(w.ABS);
  EXPECT_TRUE(w.ESP);
  EXPECT_FALSE(w.controller->TCS);
  EXPECT_FALSE(w.controller->useTurbo);
  EXPECT_EQ(w.modeBehaviorType, 3);
  EXPECT_EQ(w.behaviorTypes, BehaviorTypes::Simulator);
  EXPECT_EQ(w.controller->behaviorIndex(), 3);
  EXPECT_EQ(w.engineType, 3);
  EXPECT_EQ(w.engineSound, 1);
  EXPECT_EQ(w.chargerSound, 2);
  EXPECT_EQ(w.mufflerSound, 3);
  EXPECT_TRUE(w.vehicleSound.ChargerSound);
  EXPECT_TRUE(w.vehicleSound.MufflerSound);
  EXPECT_EQ(w.hornSound, 2);
  // Width scales the model's x axis; height scales y and z together, so the wheel stays round.
  EXPECT_EQ(w.frontWheelScaleNow(), glm::vec3(1.2f, 1, 1));
  EXPECT_EQ(w.rearWheelScaleNow(), glm::vec3(1, 1.3f, 1.3f));
  EXPECT_FLOAT_EQ(w.frontWheels[0]->carCollider()->suspensionDistance, 0.31f);
  EXPECT_FLOAT_EQ(w.rearWheels[0]->camber(), -4);
  EXPECT_FLOAT_EQ(w.frontWheels[1]->offset(), -0.05f);
  EXPECT_EQ(w.BodyMaterial->GetColor("_Color"), (Color{0.2f, 0.4f, 0.6f, 1}));
  EXPECT_EQ(w.bodyPattern, 2);
  EXPECT_EQ(w.bodyMatcap, 3);
  // The colour was passed with alpha 1 but comes back with 0.3: the glass transparency is a
  // separate argument that replaces the colour's own alpha.
  EXPECT_EQ(w.GlassMaterial->GetColor("_Color"), (Color{0.1f, 0.2f, 0.3f, 0.3f}));
  EXPECT_EQ(w.RimMaterial->GetColor("_Color"), (Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(w.controller->headLightsColor(), (Color{1, 1, 0, 1}));
  EXPECT_EQ(w.controller->brakeLightsColor(), (Color{1, 0, 1, 1}));
  EXPECT_EQ(w.controller->groundMaterials[0].smokeColor, (Color{0, 1, 0, 1}));
  EXPECT_EQ(w.NeonMaterial->GetColor("_Color"), (Color{0, 0, 1, 1}));
  EXPECT_TRUE(w.vehiclePaint.lights.neon->entity().active());
  EXPECT_TRUE(w.vehiclePaint.lights.police->active());
  EXPECT_EQ(w.currrentwheel, 3);
  EXPECT_EQ(w.vehicleBodykit.plateText->text, "FAST 1");
  EXPECT_EQ(w.enigne, 1);  // the bought level counts from the next build

  // Clearing removes all of it, the bought upgrades included, and keeps a blank decal.
  w.ClearVehicle();
  // Clearing asks for a cloud save as well, which brings the count from one to two.
  EXPECT_EQ(cloudSaves, 2);
  EXPECT_EQ(StoredKeysOf(w.ID), std::set<std::string>{Key(keys::kBodyDecale, w)});
  // The decal is stored as Base64 text around a PNG, so it is decoded in two steps. Blank means
  // that each byte of the pixels is zero, alpha included.
  const auto png = codec::DecodeBase64(ProfileStore::ReadString(Key(keys::kBodyDecale, w)));
  ASSERT_TRUE(png);
  const auto image = platform::painting::DecodePng(*png);
  ASSERT_TRUE(image.ok());
  EXPECT_TRUE(std::all_of(image.pixels.begin(), image.pixels.end(), [](auto b) { return b == 0; }));
  EXPECT_EQ(w.enigne, 1);  // the live record is left as it was
  Remove(w);
  VehicleProperties& fresh = Spawn(kFullCar);
  EXPECT_EQ(fresh.enigne, 0);
  EXPECT_EQ(fresh.currrenPlate, "GUEST");
}

// Profile keys carry the vehicle's ID, so saving one entry must leave the keys of the rest of the
// catalog absent.
TEST_F(VehicleSceneTest, SavingOneVehicleTouchesNoOtherVehiclesKeys) {
  Spawn(kFullCar).SaveVehicle();
  for (auto* other : gravelon::VehicleList::manage->AllVehicles)
    if (other->ID != kFullCar) EXPECT_TRUE(StoredKeysOf(other->ID).empty()) << other->ID;
}

TEST_F(VehicleSceneTest, MotorcycleKeepsItsOwnSuspensionCamberAndOffset) {
  const VehicleProperties& entry = Entry(kSportbike);
  // The value 7 is stored before Spawn so that loading has something to ignore. Camber and offset
  // must still be 0 and the suspension must equal the entry's own, while the stored width scale of
  // 1.4 proves that the profile was read.
  for (auto prefix :
       {keys::kFrontWheelSuspensions, keys::kRearWheelSuspensions, keys::kFrontWheelCamber,
        keys::kRearWheelCamber, keys::kFrontWheelOffset, keys::kRearWheelOffset})
    ProfileStore::WriteFloat(keys::Key(prefix, entry.ID), 7);
  ProfileStore::WriteFloat(keys::Key(keys::kFrontWheelWidthScale, entry.ID), 1.4f);
  VehicleProperties& bike = Spawn(kSportbike);
  EXPECT_FLOAT_EQ(bike.frontCamber, 0);
  EXPECT_FLOAT_EQ(bike.rearOffset, 0);
  EXPECT_FLOAT_EQ(bike.frontSuspension, entry.frontSuspension);
  EXPECT_FLOAT_EQ(bike.frontWheels[0]->camber(), 0);
  EXPECT_FLOAT_EQ(bike.frontWidthScale, 1.4f);  // scales do apply to motorcycles
}

// Indexes from a profile written by a build with larger catalogues fall back to the
// key's default instead of reaching past the catalogue.
TEST_F(VehicleSceneTest, StoredIndexesOutsideTheirCatalogueFallBackToTheKeyDefault) {
  const VehicleProperties& entry = Entry(kFullCar);
  struct Case {
    std::string_view prefix;
    int stored;
  };
  // The cases cover both ends: numbers past the end of a catalogue, and negative ones such as -2
  // for the gearbox and -1 for the body matcap.
  const Case cases[] = {
      {keys::kCurrentEngineType, 9}, {keys::kCurrentCharger, 40}, {keys::kCurrentGearbox, -2},
      {keys::kCurrentShifting, 4},   {keys::kCurrentMuffler, 99}, {keys::kCurrentHorn, 12},
      {keys::kBodyPattern, 50},      {keys::kBodyMatcap, -1},     {keys::kRimPattern, 6},
      {keys::kRimMatcap, 5},         {keys::kCurrentWheel, 31},
  };
  for (const Case& c : cases) ProfileStore::WriteInt(keys::Key(c.prefix, entry.ID), c.stored);
  VehicleProperties& v = Spawn(kFullCar);
  EXPECT_EQ(v.engineType, entry.engineType);
  EXPECT_EQ(v.engineSound, entry.engineSound);
  EXPECT_TRUE(v.vehicleSound.EngineSound);
  EXPECT_EQ(v.chargerSound + v.gearBoxSound + v.shiftingSound + v.mufflerSound, 0);
  EXPECT_EQ(v.hornSound, entry.hornSound);
  // Paint patterns and matcaps default to 0, as the extra sounds do, whereas the engine, horn and
  // wheel default to the catalog entry's own values.
  EXPECT_EQ(v.bodyPattern + v.bodyMatcap + v.rimPattern + v.rimMatcap, 0);
  EXPECT_EQ(v.currrentwheel, entry.currrentwheel);

  // An engine sound beyond its family falls back too, even in the template's family.
  ProfileStore::WriteInt(keys::Key(keys::kCurrentEngineType, entry.ID), entry.engineType);
  // The family stored just above is valid, so the sound index 17 is the single value out of range
  // for the engine.
  ProfileStore::WriteInt(keys::Key(keys::kCurrentEngineSound, entry.ID), 17);
  EXPECT_EQ(Spawn(kFullCar).engineSound, entry.engineSound);
}

TEST_F(VehicleSceneTest, UpgradeLevelsChangeTheControllerWhenTheVehicleIsCreated) {
  const auto& templ = *Entry(kFullCar).Get<platform::VehicleController>();
  struct Case {
    int engine, brake, turbo, topspeed;
    float torque, brakeTorque, nitrous, speed;  // added to the template, nitrous absolute
  };
  // Each engine level adds 50 torque, each brake level 100 brake torque and each top speed level
  // 5, while each turbo level takes 5 off a nitrous consumption of 50. In the third row, engine 2
  // gives 100, brake 1 gives 100, turbo 3 gives 50 - 15 = 35 and top speed 4 gives 20. In the last
  // row 9 and 11 count as 5, and -3 counts as 0.
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0, 50, 0},
      {5, 5, 5, 5, 250, 500, 25, 25},
      {2, 1, 3, 4, 100, 100, 35, 20},
      {9, -3, 11, 0, 250, 0, 25, 0},  // an edited profile: held to the 0..5 the garage sells
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.engine);
    // The levels are written before Spawn because they are applied to the controller while the
    // copy is being created.
    ProfileStore::WriteInt(std::string("PowerEngine") + kFullCar, c.engine);
    ProfileStore::WriteInt(std::string("PowerBrake") + kFullCar, c.brake);
    ProfileStore::WriteInt(std::string("PowerTurbo") + kFullCar, c.turbo);
    ProfileStore::WriteInt(std::string("PowerTopspeed") + kFullCar, c.topspeed);
    VehicleProperties& v = Spawn(kFullCar);
    EXPECT_FLOAT_EQ(v.controller->maxEngineTorque, templ.maxEngineTorque + c.torque);
    EXPECT_FLOAT_EQ(v.controller->brakeTorque, templ.brakeTorque + c.brakeTorque);
    EXPECT_FLOAT_EQ(v.controller->nitrousConsumption, c.nitrous);
    EXPECT_FLOAT_EQ(v.controller->maxSpeed, templ.maxSpeed + c.speed);
    Remove(v);
  }
}

TEST_F(VehicleSceneTest, BuyingALevelRaisesOnlyThatLevelUntilTheNextBuild) {
  VehicleProperties& v = Spawn(kFullCar);
  const float torque = v.controller->maxEngineTorque;
  // Each call adds one level to the upgrade it names: 0 engine, 1 brake, 2 turbo, 3 top speed. The
  // list holds one 0, two 1s, one 2 and three 3s, giving 1, 2, 1, 3; 7 and -1 match no upgrade and
  // change nothing.
  for (int power : {0, 1, 1, 2, 3, 3, 3, 7, -1}) v.Set_TuningExtraPower(power);
  EXPECT_EQ((std::array{v.enigne, v.brake, v.turbo, v.topspeed}), (std::array{1, 2, 1, 3}));
  // The level has gone up but the live torque has not. After saving and rebuilding, the single
  // engine level adds its 50.
  EXPECT_FLOAT_EQ(v.controller->maxEngineTorque, torque);
  v.SaveVehicle();
  Remove(v);
  EXPECT_FLOAT_EQ(Spawn(kFullCar).controller->maxEngineTorque, torque + 50);
}

}  // namespace
}  // namespace vehicle_test
