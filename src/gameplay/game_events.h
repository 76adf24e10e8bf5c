#pragma once
// The game scene's event system as a record for now: the score components of this visit,
// the challenges won, the player's vehicle and whether police follow it. The scoring and
// the challenges fill it with behaviour; the HUD shows CurrentScore() and leaving banks it.
#include <cstdint>

#include "engine/object.h"
#include "platform/vehicle/vehicle_controller.h"

namespace gravelon {

class GameEvents : public engine::Component {
 public:
  static constexpr std::int32_t kMaxScore = 100000;
  static inline GameEvents* manage = nullptr;

  // Null until the spawn hands the player's vehicle over; nothing runs before.
  engine::Handle<platform::VehicleController> CurrentVehicle;
  std::int32_t mainEventsAmount = 0;  // challenges won in this visit
  std::int32_t mainScoreAmount = 0;   // the sum as last recomputed by free roam
  std::int32_t eventScore = 0;        // rewards of won challenges
  std::int32_t lastEarnScore = 0, currentFScore = 0, totalFScore = 0;
  std::int32_t cameraScore = 0, freeScore = 0, policeScore = 0;
  bool policefallow = false;  // some police car chases the player

  // The game score as it stands now: the components' sum clamped to 0..kMaxScore. It
  // does not wait for free roam's recompute, so a challenge's reward counts at once.
  std::int32_t CurrentScore() const;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace gravelon
