// The online game's part of the game scene's controller: the networked spawn, the return
// to the garage on a disconnection, and leaving the room.
#include "core/game_notification.h"
#include "core/profile_store.h"
#include "engine/log.h"
#include "gameplay/game_play_manager.h"
#include "gameplay/game_ui.h"
#include "online/online_game_session.h"
#include "online/online_vehicles.h"
#include "online/room_chat.h"

namespace gravelon {

void GamePlayManager::SpawnVehicleOnline() { StartSequence(SpawnVehicle()); }

engine::Sequence GamePlayManager::SpawnVehicle() {
  // Only an online game listens: a connection that outlives an offline game is not its.
  OnOnlineDisconnected(*this, [this] { OnDisconnected(); });
  spawnWaiting_ = true;
  co_await engine::WaitSeconds(kOnlineSpawnDelay);
  spawnWaiting_ = false;
  if (spawnAbandoned_) co_return;  // the connection went meanwhile: already leaving
  Spawn();
}

void GamePlayManager::Spawn() {
  currentVehicle = ProfileStore::ReadInt("currentVehicle_", 0);
  // An index out of the owned list falls back as the offline spawn does.
  const VehicleProperties* entry = ChooseVehicle();
  prefabPath = entry ? ProfileStore::ReadString("prefabPath_" + entry->ID, "") : "";
  InstantiatePoint = ChoosePoint(InstantiatePointsOnline);
  const glm::vec3 at = InstantiatePoint ? InstantiatePoint->position() : glm::vec3(0);
  const glm::quat facing = InstantiatePoint ? InstantiatePoint->rotation() : glm::quat(1, 0, 0, 0);
  VehicleProperties* vehicle =
      OnlineVehicles::manage ? OnlineVehicles::manage->SpawnLocal(prefabPath, at, facing) : nullptr;
  if (!vehicle) {
    // No vehicle to play with: an edited path, or no room to join any more.
    ReturnWithoutVehicle("could not spawn " + engine::log::Printable(prefabPath));
    return;
  }
  InstantiatedVehicle = vehicle;
  newVehicle = vehicle->controller;
  if (auto* map = minimap.get()) map->iconsFaceUp = false;
  vehicle->entity().name = LocalPlayerName();
  vehicle->entity().tag = "Player";
  HandOver(*vehicle);
  if (RoomChat* chat = RoomChat::manage) {
    chat->Send("Joinde Room");
    chat->UpdatePlayerList();
  }
}

void GamePlayManager::OnDisconnected() {
  if (!OnlineMode) return;
  if (spawnWaiting_ && !spawnAbandoned_) {
    spawnAbandoned_ = true;
    ReturnWithoutVehicle("lost the connection before its vehicle joined");
    return;
  }
  if (GameUI::manage) GameUI::manage->ReturnGarage();
}

void GamePlayManager::ReturnWithoutVehicle(const std::string& why) {
  engine::log::Warning("the online game {}", why);
  // Shown by the garage: this scene is about to close.
  GameNotification::ShowInNextScene(NotificationMode::error, "SORRY",
                                    "your vehicle could not join the room");
  if (GameUI::manage) GameUI::manage->ReturnGarage();
}

void GamePlayManager::LeaveRoomGame() { LeaveRoomAndDisconnect(); }

}  // namespace gravelon
