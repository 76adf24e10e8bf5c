/*
 * Builds the properties a remote owner publishes, spawns a remote copy from them and checks its
 * fields, materials, lights and rider. Published() is the common starting set; tests use it whole,
 * replace a key in it, or build a sparse set of their own. Entry() gives the catalogue's vehicle,
 * the reference for whatever the received values must leave as it was.
 */
#include "platform/painting/decal_limits.h"
#include "platform/painting/png_bomb.h"
#include "vehicle_test_support.h"
#include "vehicles/customized_character.h"
#include "vehicles/vehicle_sounds.h"

namespace vehicle_test {
namespace {

using engine::Color;
using platform::network::PlayerProperties;

// What an owner publishes, as the lobby's twenty updates leave it.
PlayerProperties Published() {
  // Each front and rear pair below differs, so a reader that mixed up the axles would fail.
  PlayerProperties p;
  p.Set("FrontSuspension", 0.33f);
  p.Set("RearSuspension", 0.11f);
  p.Set("FrontCamber", -6.0f);
  p.Set("RearCamber", 2.0f);
  p.Set("FrontOffset", 0.05f);
  p.Set("RearOffset", -0.03f);
  p.Set("FrontWidthScale", 1.3f);
  p.Set("RearWidthScale", 1.1f);
  // The reader finds values by the exact key text, so odd spellings such as this one and
  // currentButtom have to stay as they are.
  p.Set("FrontHightScale", 1.3f);
  p.Set("RearHightScale", 0.7f);
  // The integer type is spelled out because values are received with their type: a bodyRef sent as
  // a string is refused in the last test.
  p.Set("wheel", std::int32_t{2});
  p.Set("plate", std::string("OWNER"));
  // Colours travel as three components. The copy is expected to give them alpha 1, except for the
  // glass, whose alpha has a key of its own.
  p.Set("bodyColor", glm::vec3(0.1f, 0.2f, 0.3f));
  p.Set("bodyPattern", std::int32_t{2});
  p.Set("bodyMatcap", std::int32_t{1});
  p.Set("bodyRef", 0.45f);
  p.Set("wheelColor", glm::vec3(1, 0, 0));
  p.Set("wheelPattern", std::int32_t{3});
  p.Set("wheelMatcap", std::int32_t{4});
  p.Set("wheelRef", 0.15f);
  p.Set("glassColor", glm::vec3(0, 0, 1));
  p.Set("glassAlpha", 0.25f);
  p.Set("glassRef", 0.3f);
  p.Set("lightColor", glm::vec3(1, 1, 0));
  p.Set("brakeLightColor", glm::vec3(1, 0, 1));
  p.Set("neonLight", true);
  p.Set("neonLightColor", glm::vec3(0, 1, 0));
  p.Set("policeLight", true);
  p.Set("smokeColor", glm::vec3(0.5f, 0.5f, 0.5f));
  p.Set("currentHorn", std::int32_t{3});
  p.Set("currentSkin", std::int32_t{2});
  p.Set("currentEyeWear", std::int32_t{1});
  p.Set("currentHat", std::int32_t{4});
  p.Set("currentTop", std::int32_t{2});
  p.Set("currentButtom", std::int32_t{3});
  p.Set("currentShoes", std::int32_t{1});
  return p;
}

TEST_F(VehicleSceneTest, ARemoteCarLooksAsItsOwnerPublished) {
  // The local profile's own choices for this ID: only the upgrades may reach the copy.
  ProfileStore::WriteInt(std::string("PowerEngine") + kFullCar, 4);
  ProfileStore::WriteColor(std::string("BodyColor") + kFullCar, Color::green());
  // Stored as off, yet the copy must come out with ABS on; the green body above must likewise lose
  // to the published colour.
  ProfileStore::WriteBool(std::string("OptionABS") + kFullCar, false);
  // A setting shared by the whole game, so spawning somebody else's car must leave it at 2.
  platform::ControllerSettings::SetBehavior(2);

  VehicleProperties& v = SpawnRemote(kFullCar, Published());
  const auto& templ = *Entry(kFullCar).Get<platform::VehicleController>();
  // Engine level 4, stored above under this vehicle's ID, shows as 200 more torque than the
  // template has.
  EXPECT_FLOAT_EQ(v.controller->maxEngineTorque, templ.maxEngineTorque + 200);
  EXPECT_TRUE(v.ABS);
  EXPECT_EQ(platform::ControllerSettings::Get().behaviorSelectedIndex, 2);  // not the copy's to set
  EXPECT_EQ(v.engineType, Entry(kFullCar).engineType);
  EXPECT_TRUE(v.vehicleSound.EngineSound);

  EXPECT_EQ(v.hornSound, 3);
  EXPECT_EQ(v.frontWheelScaleNow(), glm::vec3(1.3f));
  // Width goes to x and height to both y and z: the published 1.1 and 0.7 give (1.1, 0.7, 0.7). At
  // the front both are 1.3, so all three axes match.
  EXPECT_EQ(v.rearWheelScaleNow(), glm::vec3(1.1f, 0.7f, 0.7f));
  EXPECT_FLOAT_EQ(v.frontWheels[0]->carCollider()->suspensionDistance, 0.33f);
  EXPECT_FLOAT_EQ(v.rearWheels[0]->camber(), 2);
  EXPECT_FLOAT_EQ(v.frontWheels[0]->offset(), 0.05f);
  EXPECT_EQ(v.BodyMaterial->GetColor("_Color"), (Color{0.1f, 0.2f, 0.3f, 1}));
  EXPECT_EQ(v.bodyPattern, 2);
  EXPECT_EQ(v.RimMaterial->GetColor("_Color"), Color::red());
  EXPECT_EQ(v.rimMatcap, 4);
  // The alpha comes from glassAlpha, 0.25, and not from the colour.
  EXPECT_EQ(v.GlassMaterial->GetColor("_Color"), (Color{0, 0, 1, 0.25f}));
  EXPECT_EQ(v.controller->headLightsColor(), (Color{1, 1, 0, 1}));
  EXPECT_EQ(v.controller->brakeLightsColor(), (Color{1, 0, 1, 1}));
  EXPECT_EQ(v.controller->groundMaterials[0].smokeColor, (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_TRUE(v.vehiclePaint.lights.neon->entity().active());
  EXPECT_EQ(v.NeonMaterial->GetColor("_Color"), Color::green());
  EXPECT_TRUE(v.vehiclePaint.lights.police->active());
  EXPECT_EQ(v.currrentwheel, 2);
  EXPECT_EQ(v.vehicleBodykit.plateText->text, "OWNER");

  auto* rider = v.entity().FindInChildren<gravelon::CustomizedCharacter>();
  // Stops the test here when there is no rider, since the next check reads through the pointer.
  ASSERT_NE(rider, nullptr);
  // One comparison covers all six choices, in this order. Bottom is fed by the key currentButtom,
  // hence the 3 in fifth place.
  EXPECT_EQ((std::array{rider->Skin, rider->Eyewear, rider->Hat, rider->Top, rider->Bottom,
                        rider->Shoes}),
            (std::array{2, 1, 4, 2, 3, 1}));
}

TEST_F(VehicleSceneTest, ARemoteMotorcycleTakesScalesButKeepsItsOwnGeometry) {
  VehicleProperties& bike = SpawnRemote(kSportbike, Published());
  const VehicleProperties& entry = Entry(kSportbike);
  EXPECT_EQ(bike.frontWheelScaleNow(), glm::vec3(1.3f));
  // The published camber of -6 and rear offset of -0.03 are ignored, and the suspension stays the
  // entry's instead of becoming 0.33.
  EXPECT_FLOAT_EQ(bike.frontCamber, 0);
  EXPECT_FLOAT_EQ(bike.rearOffset, 0);
  EXPECT_FLOAT_EQ(bike.frontSuspension, entry.frontSuspension);
  EXPECT_EQ(bike.currrentwheel, entry.currrentwheel);  // fixed rims: "wheel" is skipped

  // Without neon, glass or rim paint the groups are skipped without harm.
  VehicleProperties& plain = SpawnRemote(kOffroad, Published());
  // neonLight arrived as true, but this vehicle has no neon to take the shadow's place, so the
  // shadow stays on.
  EXPECT_TRUE(plain.vehiclePaint.lights.shadow->entity().active());
  EXPECT_EQ(plain.RimMaterial, nullptr);
  // The body colour still arrives, so a missing group does not cut the rest of the reading short.
  EXPECT_EQ(plain.BodyMaterial->GetColor("_Color"), (Color{0.1f, 0.2f, 0.3f, 1}));
}

TEST_F(VehicleSceneTest, ARemoteDecalLoadsAndABadOneStaysBlank) {
  platform::painting::PaintableTexture owner(64, 32);
  platform::painting::DecalBrush brush;
  brush.color = {0.9f, 0.1f, 0.4f, 1};
  brush.size = 20;
  owner.Stamp(brush, {0.5f, 0.5f});
  PlayerProperties p = Published();
  // Sent as raw PNG bytes, whereas the profile keeps a decal as Base64 text.
  p.Set("BodyDecale", owner.ExportPNG());
  VehicleProperties& v = SpawnRemote(kFullCar, p);
  EXPECT_EQ(v.bodyPaint()->canvas().texture()->pixels(), owner.texture()->pixels());
  // The canvas takes on the size of the received image, 64 x 32 here, instead of scaling the image
  // to its own.
  EXPECT_EQ(v.bodyPaint()->canvas().width(), 64);

  // Junk, a decompression bomb (1 x 1 inflating to 2 GiB) and more than the decal cap.
  for (auto bytes : {std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9},
                     painting_test::PngBomb(1, 1, true, 2048),
                     std::vector<std::uint8_t>(platform::painting::kMaxDecalPngBytes + 1, 0)}) {
    // `bytes` is the loop's own copy and can be moved. The other properties stay good, so the
    // decal is the one thing wrong in each round.
    p.Set("BodyDecale", std::move(bytes));
    engine::log::ClearCapture();
    EXPECT_TRUE(SpawnRemote(kFullCar, p).bodyPaint()->canvas().IsBlank());
    EXPECT_TRUE(engine::log::Contains("owner's decal does not load"));
  }
}

TEST_F(VehicleSceneTest, ReceivedIndexesOutsideTheCataloguesFallBack) {
  // Starts empty and not from Published(), so no good value can hide a missing fallback.
  PlayerProperties p;
  p.Set("currentHorn", std::int32_t{99});
  p.Set("bodyPattern", std::int32_t{-4});
  p.Set("wheel", std::int32_t{60});
  p.Set("currentSkin", std::int32_t{30});
  p.Set("currentHat", std::int32_t{-1});
  p.Set("bodyRef", std::string("wrong type"));
  VehicleProperties& v = SpawnRemote(kFullCar, p);
  // The fallbacks differ by kind: horn 99 and wheel 60 give the catalogue entry's own choice,
  // while pattern -4, skin 30 and hat -1 give 0. The reflection of the wrong type ends at 0.25.
  EXPECT_EQ(v.hornSound, Entry(kFullCar).hornSound);
  EXPECT_EQ(v.bodyPattern, 0);
  EXPECT_EQ(v.currrentwheel, Entry(kFullCar).currrentwheel);
  EXPECT_FLOAT_EQ(v.bodyRef, 0.25f);
  auto* rider = v.entity().FindInChildren<gravelon::CustomizedCharacter>();
  EXPECT_EQ(rider->Skin, 0);
  EXPECT_EQ(rider->Hat, 0);
}

}  // namespace
}  // namespace vehicle_test
