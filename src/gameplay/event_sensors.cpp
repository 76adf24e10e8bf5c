/*
 * Turns trigger contacts into calls on GameEvents, which does the scoring, checkpoints and resets.
 * The three sensors react to the player's vehicle entering them, while VehicleTriggerRules sits on
 * the vehicle and goes by the other object's tag. With no GameEvents present, only the lift rule
 * still acts.
 */
#include "gameplay/event_sensors.h"

#include "engine/transform.h"
#include "gameplay/game_events.h"
#include "gameplay/game_play_manager.h"
#include "platform/network/network_view.h"

namespace gravelon {
namespace {

// The tag is read from the root, since the touching collider may belong to a child part of the
// vehicle.
bool IsPlayer(engine::Collider& other) { return other.transform().root().entity().tag == "Player"; }

// The reset moves the player's vehicle; online only the player's own vehicle may ask
// for it, never another player's copy. An offline game has no owners to ask.
bool MayReset(const engine::Component& vehicle) {
  const GamePlayManager* game = GamePlayManager::manage;
  if (!game || !game->OnlineMode) return true;
  const auto* view = vehicle.Get<platform::network::NetworkView>();
  // Online, a vehicle without a NetworkView is refused too.
  return view && view->isMine();
}

}  // namespace

void SpeedCameraSensor::OnTriggerBegin(engine::Collider& other) {
  if (GameEvents::manage && IsPlayer(other)) GameEvents::manage->TrafficCameraEvent();
}

void ScoreBoxSensor::OnTriggerBegin(engine::Collider& other) {
  if (GameEvents::manage && IsPlayer(other)) GameEvents::manage->FreeScoreBoxEvent();
}

void ExplosionTarget::OnTriggerBegin(engine::Collider& other) {
  if (!GameEvents::manage || !IsPlayer(other)) return;
  GameEvents::manage->EventExplode();
  entity().SetActive(false);
}

void VehicleTriggerRules::OnTriggerBegin(engine::Collider& other) {
  GameEvents* events = GameEvents::manage;
  const std::string& tag = other.entity().tag;
  if (tag == "CheckPoint") {
    if (events) events->GoNextPoint(other.transform());
  } else if (tag == "Reset") {
    if (events && MayReset(*this)) StartSequence(events->ResetVehiclePosition());
  } else if (tag == "Lift") {
    transform().SetParent(&other.transform());
  }
}

void VehicleTriggerRules::OnTriggerEnd(engine::Collider& other) {
  // Leaving one lift after entering another must not detach the vehicle from the second.
  if (other.entity().tag == "Lift" && transform().parent() == &other.transform())
    transform().SetParent(nullptr);
}

}  // namespace gravelon
