// Browsing the shop and the owned vehicles, the displayed vehicle, buying, and the
// clear and save confirmations.
#include <algorithm>

#include "core/coins.h"
#include "core/game_notification.h"
#include "core/profile_store.h"
#include "engine/log.h"
#include "garage/main_menu.h"
#include "vehicles/vehicle_list.h"

namespace gravelon {
namespace {

// Shows one vehicle at a time, from a shop category while the shop panel is open and from the
// owned list otherwise, and turns shop entries into owned ones. Browsing moves currentVehicleIndex
// and passes through ChangeCurrentVehicle to InstantiateVehicle, which replaces the displayed
// instance, remembers its list entry and refreshes the info panel. Buying marks that entry as
// owned, appends it to the owned list and charges through saveCoin. The Confirm methods only open
// a dialog; the work follows from the dialog callbacks.
struct Category {
  const char* label;
  const char* folder;
};
// The row order is the category number passed to VehicleList::Category, so both must change
// together. Type 1 with list position 2 gives the label OFFROAD and the path
// Vehicles/Motorbikes/offroad/3.
constexpr Category kCategories[VehicleList::kCategoryCount] = {
    {"SCOOTER", "Vehicles/Motorbikes/scooter/"},
    {"OFFROAD", "Vehicles/Motorbikes/offroad/"},
    {"CHOPPER", "Vehicles/Motorbikes/chopper/"},
    {"SPORT", "Vehicles/Motorbikes/sport/"},
    {"CLASSIC", "Vehicles/Cars/classic/"},
    {"SPORT C", "Vehicles/Cars/sport/"},
    {"SUV", "Vehicles/Cars/suv/"}};

void Show(engine::Component* c, bool shown) {
  if (c) c->entity().SetActive(shown);
}

}  // namespace

void MainMenu::ChangeVehicleType(int currentType) {
  currentVehicleIndex = 0;
  // A type outside the table keeps the previous category and count, yet browsing still restarts at
  // the first vehicle.
  if (currentType >= 0 && currentType < VehicleList::kCategoryCount && myVehicleList) {
    currentVehicleType = currentType;
    vegicleIndexCount = static_cast<int>(myVehicleList->Category(currentType)->size());
  }
  ChangeCurrentVehicle();
}

void MainMenu::NextVehicle() {
  // Browsing stops at the ends instead of wrapping: with 3 vehicles, index 2 stays 2. The inner
  // max keeps the upper bound at 0 for an empty list, since clamp needs low <= high.
  currentVehicleIndex = std::clamp(currentVehicleIndex + 1, 0, std::max(vegicleIndexCount - 1, 0));
  ChangeCurrentVehicle();
}

void MainMenu::PreviousVehicle() {
  currentVehicleIndex = std::clamp(currentVehicleIndex - 1, 0, std::max(vegicleIndexCount - 1, 0));
  ChangeCurrentVehicle();
}

void MainMenu::ChangeCurrentVehicle() {
  InstantiateVehicle(currentVehicleIndex, currentVehicleType);
}

void MainMenu::InstantiateVehicle(int current, int type) {
  if (!vehicleRoot || !myVehicleList) return;
  for (auto& child : vehicleRoot->entity().children()) engine::Destroy(child.get());
  // Cleared before the early return below, so an empty list leaves null, which the other methods
  // test for, rather than a pointer to the destroyed vehicle.
  CurrentVehicle = nullptr;

  const std::vector<VehicleProperties*>* list = nullptr;
  const bool shop = currentPanel == Panels::shop;
  if (shop) {
    // Only the shop uses the type, here and as the index into kCategories; the owned list mixes
    // all categories.
    type = std::clamp(type, 0, VehicleList::kCategoryCount - 1);
    list = myVehicleList->Category(type);
  } else {
    list = &myVehicleList->myVehicles;
  }
  vegicleIndexCount = static_cast<int>(list->size());
  if (list->empty()) {
    engine::log::Warning("InstantiateVehicle: no vehicle to show");
    return;
  }
  // An index from an edited or older profile shows the first vehicle rather than failing.
  if (current < 0 || current >= vegicleIndexCount) {
    engine::log::Warning(
        "InstantiateVehicle: index {} is outside the {} vehicles; showing the first", current,
        vegicleIndexCount);
    current = 0;
    // Browsing then continues from the vehicle really shown, so the next step leads to the second
    // one.
    currentVehicleIndex = 0;
  }
  VehicleProperties* entry = (*list)[current];
  const engine::Transform& spot = *vehicleRoot;
  CurrentVehicle =
      VehicleList::InstantiateVehicle(*entry, spot.position(), spot.rotation(), vehicleRoot);
  // CurrentVehicle is the displayed instance and this is the list entry it was made from; the
  // entry outlives the display, so a purchase has to mark both.
  CurrentVehiclePrefab = entry;
  const std::string number = std::to_string(current + 1) + "/" + std::to_string(vegicleIndexCount);
  if (shop) {
    if (panels.shop.CurrentVehicle) panels.shop.CurrentVehicle->text = kCategories[type].label;
    // Set only in the shop; BuyCurrentVehicle stores it in the profile as the path of the bought
    // vehicle.
    currentPrefabPath = kCategories[type].folder + std::to_string(current + 1);
    currentVehicleShop = current;
    currentVehicleIndexShop = currentVehicleIndex;
  } else {
    currentVehicleGarage = current;
    ProfileStore::WriteInt("currentVehicle_", currentVehicleGarage);
  }
  if (panels.shop.VehicleNum) panels.shop.VehicleNum->text = number;
  if (CurrentVehicle && CurrentVehicle->controller) CurrentVehicle->controller->inGarage = true;
  if (orbitCamera) orbitCamera->ResetPose();
  // However the customize panel was reached, its controls fit the vehicle it shows.
  if (currentPanel == Panels::customize) ShowBodyKitControls();
  GetVehcileInfo();
}

void MainMenu::GetVehcileInfo() {
  if (!CurrentVehicle) return;
  auto& power = panels.shop.vehiclePower;
  if (VehicleController* c = CurrentVehicle->controller) {
    // Each bar adds the bought level to a scaled base figure: a maxSpeed of 200 with top speed
    // level 3 shows 200 / 5 + 3 = 43.
    if (power.enigne)
      power.enigne->SetValueWithoutNotify(c->maxEngineTorque / 15.0f + CurrentVehicle->enigne);
    if (power.brake)
      power.brake->SetValueWithoutNotify(c->brakeTorque / 90.0f + CurrentVehicle->brake);
    if (power.topspeed)
      power.topspeed->SetValueWithoutNotify(c->maxSpeed / 5.0f + CurrentVehicle->topspeed);
  }
  // Needs no controller, as it depends on the level alone: level 2 shows 31.
  if (power.turbo) power.turbo->SetValueWithoutNotify(CurrentVehicle->turbo * 3.0f + 25.0f);
  if (panels.shop.vehicleName) panels.shop.vehicleName->text = CurrentVehicle->name;
  if (panels.shop.vehiclePrice)
    panels.shop.vehiclePrice->text = "$ " + std::to_string(CurrentVehicle->price);
  ShowPriceColor();
  Show(panels.shop.BuyButton, !CurrentVehicle->isBought);
  Show(panels.shop.CustButton, CurrentVehicle->isBought);
}

void MainMenu::ShowPriceColor() {
  if (!CurrentVehicle || !panels.shop.vehiclePrice) return;
  // An owned vehicle keeps the normal colour whatever the balance. saveCoin calls this method too,
  // so the colour follows each change of coins.
  const bool tooDear = !CurrentVehicle->isBought && playerCoins < CurrentVehicle->price;
  panels.shop.vehiclePrice->color =
      tooDear ? panels.shop.priceTooDearColor : panels.shop.priceColor;
}

void MainMenu::ConfirmBuyVehicle() {
  GameNotification::Show(NotificationMode::buyVehicle, "Buying Vehicle",
                         "Do you buy this vehicle ?");
}

void MainMenu::BuyCurrentVehicle() {
  if (!CurrentVehicle || !CurrentVehiclePrefab || !VehicleList::manage) return;
  // Two confirmations of the same purchase may be open at once: the second buys nothing.
  if (CurrentVehiclePrefab->isBought) {
    engine::log::Warning("BuyCurrentVehicle: {} is already owned", CurrentVehiclePrefab->name);
    return;
  }
  if (playerCoins < CurrentVehicle->price) {
    GameNotification::Show(NotificationMode::error, "SORRY", "NO ENOUGH MONEY !");
    return;
  }
  // The new count doubles as the vehicle's sort value, so later purchases sort higher.
  myVehcileCount = AddCoins(myVehcileCount, 1);
  ProfileStore::WriteInt("MyVehcileCount", myVehcileCount);
  const std::string& id = CurrentVehicle->ID;
  ProfileStore::WriteInt("sort_" + id, myVehcileCount);
  ProfileStore::WriteBool("bought_" + id, true);
  ProfileStore::WriteString("prefabPath_" + id, currentPrefabPath);
  // The instance needs the mark for the buttons refreshed below, the entry for the ownership check
  // above and for instances made from it later.
  for (VehicleProperties* v : {CurrentVehicle, CurrentVehiclePrefab}) {
    v->isBought = true;
    v->sortVehicle = myVehcileCount;
  }
  VehicleList::manage->myVehicles.push_back(CurrentVehiclePrefab);
  GetVehcileInfo();
  // Runs after the ownership writes, so the flush inside saveCoin covers them along with the new
  // balance. It must also precede ChangeCurrentVehicle, which destroys the instance whose price is
  // read here.
  saveCoin(-CurrentVehicle->price);
  if (panels.shop.buySound) panels.shop.buySound->Play();
  // The new vehicle is the last of the owned list.
  currentVehicleGarage = static_cast<int>(VehicleList::manage->myVehicles.size()) - 1;
  ChangeCurrentVehicle();
  GameNotification::Show(NotificationMode::warning, "BUYING VEHICLE", "YOU BOUGHT THIS VEHICLE");
}

void MainMenu::CustomizeVehicle() {
  if (!CurrentVehicle) return;
  ShowBodyKitControls();
  // The owned list's index of the vehicle, looked up: sort values may have gaps.
  auto& owned = myVehicleList->myVehicles;
  // Compared by ID because CurrentVehicle is an instance and never the same pointer as a list
  // entry. Without a match the previous garage index stays.
  auto it = std::find_if(owned.begin(), owned.end(),
                         [&](VehicleProperties* v) { return v->ID == CurrentVehicle->ID; });
  if (it != owned.end()) currentVehicleGarage = static_cast<int>(it - owned.begin());
  ActiveCurrentPanel(Panels::customize);
}

// Rims only for cars; body and glass colour only where the vehicle has those renderers.
void MainMenu::ShowBodyKitControls() {
  if (!CurrentVehicle) return;
  // Without a controller this is false, so the rims stay hidden.
  const bool car =
      CurrentVehicle->controller && CurrentVehicle->controller->vehicleType == VehicleType::Car;
  auto& kit = panels.customize.bodyKit;
  if (kit.Rims) kit.Rims->SetActive(car);
  if (kit.haveBodyColor)
    kit.haveBodyColor->interactable =
        static_cast<bool>(CurrentVehicle->vehiclePaint.body.myMeshRenderer);
  if (kit.haveGlassColor)
    kit.haveGlassColor->interactable =
        static_cast<bool>(CurrentVehicle->vehiclePaint.glass.myMeshRenderer);
}

void MainMenu::ConfirmClearCurrentVehicle() {
  GameNotification::Show(NotificationMode::clearVehicle, "Clear Vehicle",
                         "Clear the current vehicle");
}

void MainMenu::ClearCurrentVehicle() {
  if (CurrentVehicle) CurrentVehicle->ClearVehicle();
  // Builds a fresh instance from the garage index, so the display no longer carries the state it
  // had before clearing.
  InstantiateVehicle(currentVehicleGarage, currentVehicleType);
}

void MainMenu::ConfirmSaveVehicle() {
  // Ends a running rev preview before the question appears.
  SmokeStatus(false);
  GameNotification::Show(NotificationMode::saveVehcile, "SAVE VEHICLE", "SAVE CHANGES ?");
}

}  // namespace gravelon
