#include "gameplay/event_sensors.h"

#include "engine/transform.h"
#include "gameplay/game_events.h"

namespace gravelon {
namespace {

bool IsPlayer(engine::Collider& other) {
  return other.transform().root().gameObject().tag == "Player";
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
    if (events) StartSequence(events->ResetVehiclePosition());
  } else if (tag == "Lift") {
    transform().SetParent(&other.transform());
  }
}

void VehicleTriggerRules::OnTriggerExit(engine::Collider& other) {
  if (other.gameObject().tag == "Lift" && transform().parent() == &other.transform())
    transform().SetParent(nullptr);
}

}  // namespace gravelon
