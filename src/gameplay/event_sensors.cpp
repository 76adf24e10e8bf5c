#include "gameplay/event_sensors.h"

#include "engine/transform.h"
#include "gameplay/game_events.h"
#include "gameplay/game_play_manager.h"
#include "platform/network/network_view.h"

namespace gravelon {
namespace {

bool IsPlayer(engine::Collider& other) {
  return other.transform().root().gameObject().tag == "Player";
}

// The reset moves the player's vehicle; online only the player's own vehicle may ask
// for it, never another player's copy. An offline game has no owners to ask.
bool MayReset(const engine::Component& vehicle) {
  const GamePlayManager* game = GamePlayManager::manage;
  if (!game || !game->OnlineMode) return true;
  const auto* view = vehicle.GetComponent<platform::network::NetworkView>();
  return view && view->isMine();
}

}  // namespace

void SpeedCameraSensor::OnTriggerEnter(engine::Collider& other) {
  if (GameEvents::manage && IsPlayer(other)) GameEvents::manage->TrafficCameraEvent();
}

void ScoreBoxSensor::OnTriggerEnter(engine::Collider& other) {
  if (GameEvents::manage && IsPlayer(other)) GameEvents::manage->FreeScoreBoxEvent();
}

void ExplosionTarget::OnTriggerEnter(engine::Collider& other) {
  if (!GameEvents::manage || !IsPlayer(other)) return;
  GameEvents::manage->EventExplode();
  gameObject().SetActive(false);
}

void VehicleTriggerRules::OnTriggerEnter(engine::Collider& other) {
  GameEvents* events = GameEvents::manage;
  const std::string& tag = other.gameObject().tag;
  if (tag == "CheckPoint") {
    if (events) events->GoNextPoint(other.transform());
  } else if (tag == "Reset") {
    if (events && MayReset(*this)) StartSequence(events->ResetVehiclePosition());
  } else if (tag == "Lift") {
    transform().SetParent(&other.transform());
  }
}

void VehicleTriggerRules::OnTriggerExit(engine::Collider& other) {
  if (other.gameObject().tag == "Lift" && transform().parent() == &other.transform())
    transform().SetParent(nullptr);
}

}  // namespace gravelon
