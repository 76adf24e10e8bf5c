// The garage's panels and the navigation between them, the per-frame loading bar, and
// the clear-data and reset sequences.
#include "garage/main_menu.h"

#include "account/user_service.h"
#include "core/device_store.h"
#include "core/game_loading.h"
#include "core/game_notification.h"
#include "core/profile_store.h"
#include "engine/game_clock.h"
#include "engine/log.h"
#include "online/online_lobby.h"
#include "vehicles/vehicle_list.h"

namespace gravelon {

// Has to run before OnFirstFrame, whose panel switch uses PanelsList and the garage vehicle index
// read here.
void MainMenu::OnCreated() {
  myVehcileCount = ProfileStore::ReadInt("MyVehcileCount", 0);
  currentVehicleGarage = ProfileStore::ReadInt("currentVehicle_", 0);
  manage = this;
  BindDialogActions();
  // Copies of the root pointers, so the roots must be assigned before this component wakes. A root
  // left out of the list would stay visible after a switch.
  PanelsList = {panels.garage.root, panels.customize.root, panels.driver.root,   panels.shop.root,
                panels.race.root,   panels.profile.root,   panels.settings.root, panels.coins.root};
}

// Each shared pointer is cleared only while it still names this menu, since the next scene's menu
// may have registered itself already.
void MainMenu::OnDestroyed() {
  if (manage == this) manage = nullptr;
  if (DialogActions::garage == &dialogActions_) DialogActions::garage = nullptr;
}

void MainMenu::OnFirstFrame() {
  ActiveCurrentPanel(currentPanel);
  const engine::Color green{0, 1, 0, 1};
  auto& buttons = panels.coins.coinButtons;
  // Rewards whose key is in the profile were taken before, so their captions say so from the
  // start.
  const std::pair<const char*, engine::Text*> rewards[] = {{"CoinRate", buttons.textRate},
                                                           {"CoinInstagram", buttons.textInstagram},
                                                           {"CoinYoutube", buttons.textYoutube}};
  for (auto [key, caption] : rewards)
    if (ProfileStore::HasValue(key) && caption) {
      caption->text = "RECEIVED !";
      caption->color = green;
    }
  // A profile with no stored balance starts with 30000 coins.
  saveCoin(ProfileStore::ReadInt("PlayerCoins", 30000));
  playerEvents = ProfileStore::ReadInt("PlayerEvents", 0);
  if (panels.profile.playerInfo.events)
    panels.profile.playerInfo.events->text = std::to_string(playerEvents);
  if (UserService::manage && UserService::manage->panels.profile.events)
    UserService::manage->panels.profile.events->text = std::to_string(playerEvents);
}

void MainMenu::OnFrame() {
  if (sceneLoadingOperation)
    DriveLoadingBar(panelEffects, *sceneLoadingOperation, engine::GameClock::frameSeconds());
  if (DecalMode) FollowDecalColour();
}

// Hides every root, then shows the chosen one, sets its camera view and tabs, and puts the
// matching vehicle on display. Calling it for the panel already open repeats all of this,
// including the fade.
void MainMenu::ActiveCurrentPanel(Panels current) {
  currentPanel = current;
  FadeOutImage();
  for (engine::Entity* root : PanelsList)
    if (root) root->SetActive(false);

  // Stays null for a value without a panel: all roots remain hidden, yet the vehicle is still
  // placed below.
  PanelRecord* panel = nullptr;
  switch (current) {
    case Panels::garage: panel = &panels.garage; break;
    case Panels::shop: panel = &panels.shop; break;
    case Panels::race: panel = &panels.race; break;
    case Panels::profile: panel = &panels.profile; break;
    case Panels::settings: panel = &panels.settings; break;
    case Panels::coins: panel = &panels.coins; break;
    case Panels::customize: panel = &panels.customize; break;
    case Panels::driver: panel = &panels.driver; break;
    default: break;  // home, or a value no panel has
  }
  if (panel) {
    if (panel->root) panel->root->SetActive(true);
    if (current == Panels::profile && UserService::manage)
      UserService::manage->CheckCachedUserAsync();
    if (orbitCamera) orbitCamera->ActivatePreset(panel->currentView);
    // The garage and the shop share one info block, which moves under whichever of them opens.
    if ((current == Panels::garage || current == Panels::shop) && vehicleInfo && panel->root)
      vehicleInfo->SetParent(&panel->root->transform(), false);
    // An open lobby or room view survives the switch while the client is connected.
    const bool resetTabs = current != Panels::race || !OnlineLobby::ClientConnected();
    // A reset opens the first tab and hides the rest; null entries are skipped but keep their
    // place in the numbering.
    if (resetTabs)
      for (std::size_t i = 0; i < panel->SubPanels.size(); ++i)
        if (panel->SubPanels[i]) panel->SubPanels[i]->SetActive(i == 0);
  }

  // The shop has its own current vehicle; every other panel shows the garage's, so leaving the
  // shop brings that one back. The shop also keeps its list position apart from the vehicle
  // number, while the garage uses one value for both.
  if (currentPanel == Panels::shop) {
    currentVehicleIndex = currentVehicleIndexShop;
    InstantiateVehicle(currentVehicleShop, currentVehicleType);
  } else {
    currentVehicleIndex = currentVehicleGarage;
    InstantiateVehicle(currentVehicleGarage, currentVehicleType);
  }
  // Reached on every switch, even when no panel matched.
  ExitDecalMode();
}

void MainMenu::FadeOutImage() {
  if (panelEffects.fadeOut && CanvasRoot) panelEffects.fadeOut->Spawn(CanvasRoot);
}

// Erases nothing by itself; it only puts the question, and ExitGame does the clearing.
void MainMenu::ExitGameConfirm() {
  GameNotification::Show(NotificationMode::clearData, "Clear Game Data",
                         "do you want clear game data ?");
}

// Clears the device store, both profile files and the vehicle list, signs the user out, then
// leaves the scene restart to ResetGame.
void MainMenu::ExitGame() {
  if (GameLoading::manage) GameLoading::manage->ShowLoading("Clear Data", "Reset Game Data...");
  DeviceStore::RemoveAll();
  // Both profile files go: the cloud-backed one is open when signed in, and the device's
  // own would otherwise come back at the next start, though clear data starts afresh.
  const std::string other = ProfileStore::FilePath().ends_with(ProfileStore::FileNameFor(true))
                                ? ProfileStore::FileNameFor(false)
                                : ProfileStore::FileNameFor(true);
  // The name of the other file was worked out from the open store's path, so that step has to stay
  // ahead of Close.
  ProfileStore::RemoveAll();
  ProfileStore::RemoveFile(other);
  ProfileStore::Close();
  if (VehicleList::manage) VehicleList::manage->ClearVehicles();
  if (UserService::manage && UserService::manage->UserSigned)
    UserService::manage->SignOutOfService();
  StartSequence(ResetGame());
}

engine::Sequence MainMenu::ResetGame() {
  // The loading notice stays up for this second before the scene changes.
  co_await engine::WaitSeconds(1);
  engine::Scenes::Load(0);
  // Looked up afresh, because the pointer seen before the wait may no longer hold.
  if (GameLoading::manage) GameLoading::manage->HideLoading();
}

// Like ResetGame, but loads scene 1 instead of scene 0 and so doesn't go back to the first scene.
engine::Sequence MainMenu::ResetMenu() {
  co_await engine::WaitSeconds(1);
  engine::Scenes::Load(1);
  if (GameLoading::manage) GameLoading::manage->HideLoading();
}

}  // namespace gravelon
