/*
 * Dresses riders piece by piece and checks what is shown, what is saved and what comes back on
 * loading. Clothes are numbered from 1, with 0 for none, while skins are plain indices from 0.
 * Saved choices pass through ProfileStore, which is how a rider on a vehicle spawned later wears
 * what the garage rider chose. The last test checks how clothing ripples with speed.
 */
#include "vehicles/customized_character.h"

#include "content/vehicles/rider.h"
#include "vehicles/material_wave.h"
#include "vehicles/vehicle_test_support.h"

namespace vehicle_test {
namespace {

using gravelon::CustomizedCharacter;

// Returns 0 for none, or the shown piece's number counted from 1. Once at -1 it stays there,
// because -1 is non-zero and a third active piece takes the same branch.
int Shown(const CustomizedCharacter::Pieces& pieces) {
  int shown = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i)
    if (pieces[i]->active()) shown = shown ? -1 : static_cast<int>(i) + 1;  // -1: more than one
  return shown;
}

class RiderTest : public VehicleSceneTest {
 protected:
  // The garage's rider: standing on its own, no vehicle above it.
  CustomizedCharacter& GarageRider() {
    auto& spot = engine::Scenes::Active()->CreateRoot("DriverSpot");
    auto& rider =
        content::vehicles::BuildRider(spot, content::vehicles::RiderPose::Standing, {0, 0, 0});
    Frame();
    return rider;
  }
};

TEST_F(RiderTest, AFreshProfileShowsSkinZeroAndNoClothes) {
  CustomizedCharacter& rider = GarageRider();
  const auto& parts = rider.characterParts;
  EXPECT_GE(parts.skins.size(), 3u);
  for (const auto* pieces : {&parts.head.Eyewear, &parts.head.Hat, &parts.body.Top,
                             &parts.body.Bottoms, &parts.foot.Shoes}) {
    EXPECT_GE(pieces->size(), 3u);
    EXPECT_EQ(Shown(*pieces), 0);
  }
  EXPECT_EQ(rider.characterSkin->sharedMaterials[0], parts.skins[0]);
  EXPECT_FALSE(rider.controller);
}

TEST_F(RiderTest, ChoosingAPieceShowsOnlyThatOne) {
  CustomizedCharacter& rider = GarageRider();
  rider.SetHumanHat(3);
  EXPECT_EQ(Shown(rider.characterParts.head.Hat), 3);
  rider.SetHumanHat(1);
  EXPECT_EQ(Shown(rider.characterParts.head.Hat), 1);
  rider.SetHumanHat(0);
  EXPECT_EQ(Shown(rider.characterParts.head.Hat), 0);
  rider.SetHumanSkin(2);
  EXPECT_EQ(rider.characterSkin->sharedMaterials[0], rider.characterParts.skins[2]);
  rider.SetHumanShoes(17);  // no such pair: all hidden, nothing breaks
  EXPECT_EQ(Shown(rider.characterParts.foot.Shoes), 0);
}

TEST_F(RiderTest, SavedClothesDressEveryLocalRiderAndUnsavedOnesAreDiscarded) {
  int cloudSaves = 0;
  // Counts the calls, so the test can tell that four changed choices lead to one cloud save.
  gravelon::AccountHooks::cloudSave = [&] { ++cloudSaves; };
  CustomizedCharacter& garage = GarageRider();
  garage.SetHumanSkin(1);
  garage.SetHumanEyeWear(2);
  garage.SetHumanTop(3);
  garage.SetHumanButtom(2);
  garage.SaveSkin();
  EXPECT_EQ(cloudSaves, 1);
  // The default of -1 tells a key that was not written from a stored 0. The key is spelled Buttom
  // although the field is Bottom.
  EXPECT_EQ(ProfileStore::ReadInt("Buttom", -1), 2);
  EXPECT_EQ(ProfileStore::ReadInt("EyeWear", -1), 2);

  // Spawned after SaveSkin, since the rider picks up its clothes from the saved profile.
  auto* onVehicle = Spawn(kSportbike).entity().FindInChildren<CustomizedCharacter>();
  ASSERT_TRUE(onVehicle->controller);
  EXPECT_EQ((std::array{onVehicle->Skin, onVehicle->Eyewear, onVehicle->Top, onVehicle->Bottom}),
            (std::array{1, 2, 3, 2}));
  EXPECT_EQ(Shown(onVehicle->characterParts.body.Bottoms), 2);

  // Not saved, so loading has to bring back the 3 saved earlier.
  garage.SetHumanTop(1);
  garage.LoadFromDevice();  // declining the save dialog
  EXPECT_EQ(garage.Top, 3);

  ProfileStore::WriteInt("Hat", 12);  // from a build with more hats
  garage.LoadFromDevice();
  EXPECT_EQ(garage.Hat, 0);
}

TEST_F(VehicleSceneTest, ClothingRipplesInStepsOfFiveKilometresPerHour) {
  VehicleProperties& v = Spawn(kSportbike);
  auto waves = v.entity().FindAllInChildren<gravelon::MaterialWave>(true);
  ASSERT_FALSE(waves.empty());
  auto* piece = waves.front();
  // Switched on by hand, so the check does not depend on what the rider happens to wear.
  piece->entity().SetActive(true);
  auto* material = piece->Get<engine::MeshRenderer>()->sharedMaterials[0].get();
  EXPECT_FLOAT_EQ(material->GetFloat("_ZOffset"), 0.02f);
  // Sway is the speed divided by 5 and rounded down: 23 / 5 = 4.6 gives 4, and 4.9 still gives 0.
  for (auto [speed, sway] : {std::pair{4.9f, 0}, {5.2f, 1}, {23.0f, 4}, {27.6f, 5}}) {
    v.controller->speed = speed;
    // Called directly, so no other frame work runs between setting the speed and reading the
    // material.
    piece->OnFrame();
    EXPECT_FLOAT_EQ(material->GetFloat("_PlantSwaySpeed"), static_cast<float>(sway)) << speed;
  }
}

}  // namespace
}  // namespace vehicle_test
