#pragma once
// The game scene's controller: decides offline or online from the stored flag, loads the
// traffic (offline, when the setting allows), switches the events on or off, and puts
// the player's current vehicle into the world at a free spawn point, handing it to the
// events, the minimap and the player camera. Lives as long as the game scene.
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/sequence.h"
#include "engine/transform.h"
#include "gameplay/game_events.h"
#include "gameplay/traffic_car.h"
#include "platform/minimap/minimap.h"
#include "vehicles/vehicle_list.h"
#include "vehicles/vehicle_properties.h"

namespace gravelon {

class PlayerCamera;

class GamePlayManager : public engine::Component {
 public:
  struct TheGameEvents {
    engine::Handle<GameEvents> gameEvents;
    engine::Handle<engine::Entity> eventsObject;  // the events' world root
    engine::Handle<engine::Entity> gameUI;        // the events' UI root
  };
  // Makes a drivable copy of a catalogue entry (bound by the scene's builder, which knows
  // how vehicles are assembled); null when it cannot.
  using Instantiate = std::function<VehicleProperties*(
      const VehicleProperties& entry, const glm::vec3& position, const glm::quat& rotation)>;

  static inline GamePlayManager* manage = nullptr;
  static constexpr float kOfflineSpawnDelay = 0.2f;  // s of game time
  static constexpr float kOnlineSpawnDelay = 1;

  int currentVehicle = 0;
  int randomPoint = 0;
  VehicleList* vehicleList = nullptr;
  std::vector<engine::Transform*> InstantiatePoints;
  std::vector<engine::Transform*> InstantiatePointsOnline;
  std::vector<engine::Handle<TrafficCar>> policeCars;
  engine::Transform* InstantiatePoint = nullptr;
  VehicleProperties* InstantiatedVehicle = nullptr;
  engine::Handle<platform::Minimap> minimap;
  engine::Handle<PlayerCamera> playerCamera;
  TheGameEvents theGameEvents;
  engine::Handle<engine::Entity> onlineChat;
  bool OnlineMode = true;  // replaced from "StartingGameOnline" when created
  platform::VehicleController* newVehicle = nullptr;
  std::string prefabPath;
  Instantiate instantiate;
  // Told of the player's vehicle once it stands in the world (scene wiring).
  std::function<void(VehicleProperties&)> onVehicleSpawned;

  void ActiveGameEvents(bool active);
  engine::Sequence ActiveTrafficSystem();
  engine::Sequence SpawnVehicleOffline();
  void SpawnVehicleOnline();
  engine::Sequence SpawnVehicle();
  void Spawn();
  // The networking service dropped the connection: back to the garage.
  void OnDisconnected();
  // Leaves the room and disconnects (the online client's part); the menu calls it.
  void LeaveRoomGame();

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;

 private:
  // The owned vehicle to drive: "currentVehicle_", else the first owned one.
  const VehicleProperties* ChooseVehicle();
  engine::Transform* ChoosePoint(const std::vector<engine::Transform*>& points);
  void HandOver(VehicleProperties& vehicle);
  // Back to the garage, which then tells the player that the vehicle could not join.
  void ReturnWithoutVehicle(const std::string& why);
  // The online spawn's wait has begun and not yet ended; `spawnAbandoned_`: the
  // connection went during it, so nothing is to spawn.
  bool spawnWaiting_ = false;
  bool spawnAbandoned_ = false;
};

}  // namespace gravelon
