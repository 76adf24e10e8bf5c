/*
 * Sets the game scene up once, along an online or an offline route chosen by a stored flag.
 * Offline, the traffic load and the vehicle spawn run as separate sequences, and the spawn
 * finishes first because its delay is shorter. Spawning picks a point, waits, resolves the
 * catalogue entry, builds the vehicle and hands it to camera, minimap and listeners. The events
 * receive it last, and that starts their per-frame work.
 */
#include "gameplay/game_play_manager.h"

#include "core/device_store.h"
#include "core/game_loading.h"
#include "core/profile_store.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "gameplay/create_ai.h"
#include "gameplay/game_ui.h"
#include "gameplay/player_camera.h"
#include "gameplay/spawn_points.h"

namespace gravelon {

void GamePlayManager::OnCreated() {
  manage = this;
  // Read at creation rather than on the first frame, because other components test `OnlineMode` in
  // their own first frame.
  OnlineMode = DeviceStore::ReadBool("StartingGameOnline", false);
}

void GamePlayManager::OnDestroyed() {
  if (manage == this) manage = nullptr;
}

void GamePlayManager::OnFirstFrame() {
  if (OnlineMode) {
    // Pedestrians walk the offline city only.
    if (CreateAI::manager) CreateAI::manager->createHumans = false;
    ActiveGameEvents(false);
    StartSequence(SpawnVehicle());
    if (auto* chat = onlineChat.get()) chat->SetActive(true);
    return;
  }
  if (ProfileStore::ReadBool("SettingTrafficSystem", true)) StartSequence(ActiveTrafficSystem());
  ActiveGameEvents(true);
  StartSequence(SpawnVehicleOffline());
}

// Switches the component, its world objects and its UI together; a handle that is not set is
// skipped.
void GamePlayManager::ActiveGameEvents(bool active) {
  if (auto* events = theGameEvents.gameEvents.get()) events->set_enabled(active);
  if (auto* root = theGameEvents.eventsObject.get()) root->SetActive(active);
  if (auto* ui = theGameEvents.gameUI.get()) ui->SetActive(active);
}

engine::Sequence GamePlayManager::ActiveTrafficSystem() {
  co_await engine::WaitSeconds(1);
  if (GameLoading::manage) GameLoading::manage->ShowLoading("LOADING", "LOADING TRAFFIC SYSTEM");
  // The second wait gives the overlay a second on screen before loading starts.
  co_await engine::WaitSeconds(1);
  // The traffic scene's controller hides the overlay when it starts.
  engine::Scenes::LoadInBackground("TrafficSystem", engine::LoadMode::Additive);
}

// Falls back in steps: the owned vehicle at the stored index, then the first owned one, then the
// starter. With two owned vehicles a stored index of 3 gives the first. `currentVehicle` itself is
// not corrected. The result is null without a catalogue, and callers must check for that.
const VehicleProperties* GamePlayManager::ChooseVehicle() {
  VehicleList* list = vehicleList ? vehicleList : VehicleList::manage;
  if (!list) {
    engine::log::Warning("the game scene has no vehicle catalogue");
    return nullptr;
  }
  const auto& mine = list->myVehicles;
  if (currentVehicle >= 0 && currentVehicle < static_cast<int>(mine.size()))
    return mine[currentVehicle];
  if (!mine.empty()) {
    engine::log::Warning("currentVehicle_ {} is not an owned vehicle: the first one drives",
                         currentVehicle);
    return mine.front();
  }
  engine::log::Warning("no owned vehicle: the starter drives");
  return list->Starter();
}

// `positions` is filled in the order of `points`, so the index picked from one is valid in the
// other. Returns null when there is no point, which callers turn into the origin with no rotation.
engine::Transform* GamePlayManager::ChoosePoint(const std::vector<engine::Transform*>& points) {
  std::vector<glm::vec3> positions, vehicles;
  for (engine::Transform* p : points) positions.push_back(p->position());
  for (platform::VehicleController* v : platform::VehicleController::All())
    if (v->entity().isLive() && v->entity().activeInTree())
      vehicles.push_back(v->transform().position());
  randomPoint = PickSpawnPoint(positions, vehicles);
  if (randomPoint < 0) {
    engine::log::Warning("the game scene has no spawn points: the vehicle starts at the origin");
    // Replaces the negative "none" result so that the field stays usable as an index.
    randomPoint = 0;
    return nullptr;
  }
  return points[randomPoint];
}

engine::Sequence GamePlayManager::SpawnVehicleOffline() {
  currentVehicle = ProfileStore::ReadInt("currentVehicle_", 0);
  // The point is chosen before the wait, so a vehicle that moves onto it during those 0.2 s is not
  // taken into account.
  InstantiatePoint = ChoosePoint(InstantiatePoints);
  co_await engine::WaitSeconds(kOfflineSpawnDelay);
  const VehicleProperties* entry = ChooseVehicle();
  if (!entry || !instantiate) co_return;
  const glm::vec3 at = InstantiatePoint ? InstantiatePoint->position() : glm::vec3(0);
  const glm::quat facing = InstantiatePoint ? InstantiatePoint->rotation() : glm::quat(1, 0, 0, 0);
  InstantiatedVehicle = instantiate(*entry, at, facing);
  if (!InstantiatedVehicle) co_return;
  engine::Entity& root = InstantiatedVehicle->entity();
  // Name and tag are set before the hand-over, so `onVehicleSpawned` listeners already see them.
  root.name = "PlayerVehicle";
  root.tag = "Player";
  HandOver(*InstantiatedVehicle);
  if (auto* events = GameEvents::manage) events->CurrentVehicle = InstantiatedVehicle->controller;
}

// Used by the offline and the online spawn alike. The callback comes last, when control, minimap
// and camera are already in place.
void GamePlayManager::HandOver(VehicleProperties& vehicle) {
  if (vehicle.controller) vehicle.controller->canControl = true;
  if (auto* map = minimap.get()) map->SetTarget(&vehicle.entity());
  if (auto* camera = playerCamera.get()) camera->SetTarget(&vehicle.entity());
  if (onVehicleSpawned) onVehicleSpawned(vehicle);
}

}  // namespace gravelon
