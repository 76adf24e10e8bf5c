#pragma once
// The city's event triggers that notice the player's vehicle (the root tagged "Player")
// driving in, and the trigger rules the player's vehicle itself carries.
#include "engine/object.h"
#include "engine/physics/collider.h"

namespace gravelon {

// A speed camera's gate: GameEvents::TrafficCameraEvent.
class SpeedCameraSensor : public engine::Component {
 public:
  void OnTriggerBegin(engine::Collider& other) override;
};

// A score box: GameEvents::FreeScoreBoxEvent.
class ScoreBoxSensor : public engine::Component {
 public:
  void OnTriggerBegin(engine::Collider& other) override;
};

// An explosion trial's target: hit by the player it counts (GameEvents::EventExplode)
// and goes; the next run's countdown shows it again.
class ExplosionTarget : public engine::Component {
 public:
  void OnTriggerBegin(engine::Collider& other) override;
};

// The player's vehicle's rules by the tag of the trigger it enters: "CheckPoint"
// advances the challenge, "Reset" puts the vehicle back on a spawn point, "Lift" carries
// it along until it leaves.
class VehicleTriggerRules : public engine::Component {
 public:
  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;
};

}  // namespace gravelon
