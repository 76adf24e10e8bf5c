/*
 * Decides when a police car leaves the traffic system to chase the player and when it goes back.
 * OnFrame measures the distance to the player, and the AI's fallowMe flag tells whether a chase is
 * on. StartChase and EndChase flip that flag and switch the AI and vehicle control components with
 * it. A contact only sets a flag or sounds the alarm; the chase itself starts from OnFrame.
 */
#include "gameplay/traffic_car.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"
#include "engine/physics/rigidbody.h"
#include "engine/transform.h"
#include "gameplay/car_alarm.h"
#include "gameplay/game_events.h"
#include "gameplay/game_play_manager.h"
#include "gameplay/vehicle_control.h"
#include "platform/traffic/traffic_system.h"
#include "platform/traffic/traffic_vehicle.h"

namespace gravelon {

// Listed once; a car that stops or goes leaves the list, so the per-frame police check
// never reads a dead car.
void TrafficCar::List() {
  auto* manager = GamePlayManager::manage;
  if (!police || !manager) return;
  auto& cars = manager->policeCars;
  std::erase_if(cars, [](const auto& h) { return !h.get(); });
  if (std::none_of(cars.begin(), cars.end(), [&](const auto& h) { return h.get() == this; }))
    cars.emplace_back(this);
}

void TrafficCar::Unlist() {
  if (auto* manager = GamePlayManager::manage)
    std::erase_if(manager->policeCars, [&](const auto& h) { return !h.get() || h.get() == this; });
}

void TrafficCar::FindPlayer() {
  auto* manager = GamePlayManager::manage;
  if (!manager || !manager->InstantiatedVehicle) return;
  player = manager->InstantiatedVehicle->controller;
  // The AI steers by its own handle, so it must be given the same player.
  if (auto* ai = trafficAIVehicle.get()) ai->player = player;
}

void TrafficCar::OnFirstFrame() {
  started_ = true;
  if (!police) return;
  List();
  FindPlayer();
}

void TrafficCar::OnActivated() {
  // Before the first frame, listing is left to OnFirstFrame; this covers a car enabled again
  // later.
  if (started_) List();
}
void TrafficCar::OnDeactivated() { Unlist(); }
void TrafficCar::OnDestroyed() { Unlist(); }

void TrafficCar::OnContactBegin(const engine::Collision& collision) {
  if (!collision.collider) return;
  // The tag is read from the root, as the collider may sit on a child part.
  if (collision.collider->transform().root().entity().tag != "Player") return;
  if (carParking) {
    if (auto* alarm = Get<CarAlarm>()) alarm->AlarmActive();
  } else if (police) {
    hiting = true;
  }
}

// The traffic system lets go of the car before the chase components are enabled, so that the two
// do not drive it at once. The caller has checked that the AI exists.
void TrafficCar::StartChase() {
  auto* ai = trafficAIVehicle.get();
  if (auto* car = Get<platform::traffic::TrafficVehicle>();
      car && platform::traffic::TrafficSystem::manage)
    platform::traffic::TrafficSystem::manage->StopCar(*car);
  if (auto* body = Get<engine::Rigidbody>()) {
    body->set_drag(kChaseDrag);
    body->set_angularDrag(kChaseDrag);
  }
  if (auto* control = vehicleControl.get()) control->set_enabled(true);
  ai->set_enabled(true);
  ai->fallowMe = true;
  if (auto* horn = ai->horn.get(); horn && ai->police.startTone)
    horn->PlayOneShot(ai->police.startTone);
}

void TrafficCar::EndChase() {
  auto* ai = trafficAIVehicle.get();
  ai->fallowMe = false;
  if (auto* lights = ai->police.lights.get()) lights->SetActive(false);
  if (auto* horn = ai->horn.get()) horn->Stop();
  if (auto* control = vehicleControl.get()) control->set_enabled(false);
  ai->set_enabled(false);
  // Otherwise an old collision would start a new chase as soon as the player came near.
  hiting = false;
  if (auto* car = Get<platform::traffic::TrafficVehicle>();
      car && platform::traffic::TrafficSystem::manage)
    platform::traffic::TrafficSystem::manage->ResumeCar(*car);
}

void TrafficCar::OnFrame() {
  if (carParking || !police) return;
  auto* ai = trafficAIVehicle.get();
  if (!ai) return;
  // The traffic scene loads after the player's vehicle; a car that came before it looks
  // again rather than watching nobody.
  if (!player) FindPlayer();
  auto* target = player.get();
  if (!target) return;
  const float d = glm::distance(target->transform().position(), transform().position());
  if (ai->fallowMe) {
    // The gap between the two distances stops a car from flickering between states: at 100 m a
    // running chase goes on, but none begins.
    if (d > kChaseEndDistance) EndChase();
    return;
  }
  const bool chased = GameEvents::manage && GameEvents::manage->policefallow;
  // Being near is required in each case: at 20 m, a speed of 130, an earlier hit or a chase
  // already on will do.
  if (d < kChaseStartDistance && (target->speed > kChaseStartSpeed || chased || hiting))
    StartChase();
  ai->waitTimer = 10;
}

}  // namespace gravelon
