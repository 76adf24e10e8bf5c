/*
 * Dresses the rider by turning stored numbers into one skin material and one visible piece of each
 * clothing kind. Creation finds the vehicle above the rider, and the first frame uses it to choose
 * between the device's profile and the owner's network properties. Both loaders validate each
 * number and pass it to the setters, which change the model and remember the choice; saving writes
 * those remembered choices back to the profile.
 */
#include "vehicles/customized_character.h"

#include "core/profile_store.h"
#include "vehicles/account_hooks.h"

namespace gravelon {

void CustomizedCharacter::OnCreated() {
  // The nearest vehicle above, rather than the hierarchy's root: the garage parents
  // its vehicle under a display spot.
  controller.Reset(FindInParents<platform::VehicleController>());
  // Needs the controller found just above. With no vehicle the view stays empty too.
  networkView.Reset(controller ? controller->Get<platform::network::NetworkView>() : nullptr);
}

void CustomizedCharacter::OnFirstFrame() {
  // A rider without a vehicle, as in the garage, takes the device branch along with local
  // vehicles.
  if (controller && controller->isNetworkCopy)
    LoadFromOnline();
  else
    LoadFromDevice();
}

int CustomizedCharacter::ValidSkin(int skin) const {
  const int count = static_cast<int>(characterParts.skins.size());
  return skin >= 0 && skin < count ? skin : 0;
}

// The size itself is valid because 0 means none: with three pieces 0..3 pass and 4 becomes 0.
int CustomizedCharacter::ValidPiece(int choice, const Pieces& pieces) {
  return choice >= 0 && choice <= static_cast<int>(pieces.size()) ? choice : 0;
}

void CustomizedCharacter::ShowPiece(const Pieces& pieces, int choice) {
  // Hiding everything first makes the result independent of what was worn before. Choice 2 then
  // shows pieces[1], while 0 leaves the whole kind hidden.
  for (const auto& piece : pieces)
    if (piece) piece->SetActive(false);
  if (choice >= 1 && choice <= static_cast<int>(pieces.size()) && pieces[choice - 1])
    pieces[choice - 1]->SetActive(true);
}

void CustomizedCharacter::SetHumanSkin(int skin) {
  const auto& skins = characterParts.skins;
  if (characterSkin && skin >= 0 && skin < static_cast<int>(skins.size()))
    characterSkin->set_material(skins[skin]);
  Skin = skin;
}

void CustomizedCharacter::SetHumanEyeWear(int eyeWear) {
  ShowPiece(characterParts.head.Eyewear, eyeWear);
  Eyewear = eyeWear;
}

void CustomizedCharacter::SetHumanHat(int hat) {
  ShowPiece(characterParts.head.Hat, hat);
  Hat = hat;
}

void CustomizedCharacter::SetHumanTop(int top) {
  ShowPiece(characterParts.body.Top, top);
  Top = top;
}

void CustomizedCharacter::SetHumanButtom(int buttom) {
  ShowPiece(characterParts.body.Bottoms, buttom);
  Bottom = buttom;
}

void CustomizedCharacter::SetHumanShoes(int shoes) {
  ShowPiece(characterParts.foot.Shoes, shoes);
  Shoes = shoes;
}

void CustomizedCharacter::LoadFromDevice() {
  SetHumanSkin(ValidSkin(ProfileStore::ReadInt("Skin", 0)));
  SetHumanEyeWear(ValidPiece(ProfileStore::ReadInt("EyeWear", 0), characterParts.head.Eyewear));
  SetHumanHat(ValidPiece(ProfileStore::ReadInt("Hat", 0), characterParts.head.Hat));
  SetHumanTop(ValidPiece(ProfileStore::ReadInt("Top", 0), characterParts.body.Top));
  // The key's spelling must match the one in SaveSkin, or the saved choice would not be found
  // again.
  SetHumanButtom(ValidPiece(ProfileStore::ReadInt("Buttom", 0), characterParts.body.Bottoms));
  SetHumanShoes(ValidPiece(ProfileStore::ReadInt("Shoes", 0), characterParts.foot.Shoes));
}

void CustomizedCharacter::LoadFromOnline() {
  // An empty set to read from when the vehicle has no network view; every lookup then yields 0.
  static const platform::network::PlayerProperties none;
  const auto& p = networkView ? networkView->OwnerCustomProperties() : none;
  // A missing value dresses as a fresh profile would.
  auto read = [&p](std::string_view key) {
    // The lookup is by type as well as key and gives a pointer, so an absent property can be told
    // from a stored 0.
    const std::int32_t* v = p.Get<std::int32_t>(key);
    return v ? *v : 0;
  };
  // Published properties use their own keys, "currentSkin" where the profile has "Skin", so
  // renaming one set does not rename the other.
  SetHumanSkin(ValidSkin(read("currentSkin")));
  SetHumanEyeWear(ValidPiece(read("currentEyeWear"), characterParts.head.Eyewear));
  SetHumanHat(ValidPiece(read("currentHat"), characterParts.head.Hat));
  SetHumanTop(ValidPiece(read("currentTop"), characterParts.body.Top));
  SetHumanButtom(ValidPiece(read("currentButtom"), characterParts.body.Bottoms));
  SetHumanShoes(ValidPiece(read("currentShoes"), characterParts.foot.Shoes));
}

void CustomizedCharacter::SaveSkin() {
  ProfileStore::WriteInt("Skin", Skin);
  ProfileStore::WriteInt("EyeWear", Eyewear);
  ProfileStore::WriteInt("Hat", Hat);
  ProfileStore::WriteInt("Top", Top);
  ProfileStore::WriteInt("Buttom", Bottom);
  ProfileStore::WriteInt("Shoes", Shoes);
  // Runs after all six writes so that the flush and the cloud step cover the complete outfit. With
  // no cloud hook set, the last call does nothing.
  ProfileStore::FlushInBackground();
  AccountHooks::StartCloudSave();
}

}  // namespace gravelon
