#pragma once
// The game camera's rig: follows the player's vehicle from behind, smoothly, looking a
// little ahead into turns; pulls in toward the vehicle rather than through a wall; and
// switches on C to a second view from the bonnet (a car) or the rider's eyes (a bike).
// The camera itself is a child of the rig, so its own rotation is free for the shake.
#include <glm/vec3.hpp>

#include "engine/object.h"

namespace gravelon {

class PlayerCamera : public engine::Component {
 public:
  enum class View { Chase, Bonnet };

  static inline PlayerCamera* manage = nullptr;

  float distance = 6.5f;      // m behind the vehicle
  float height = 2.4f;        // m above it
  float followSharpness = 6;  // per second: how fast the rig catches up
  float lookAhead = 0.35f;    // s of the vehicle's motion the rig aims ahead
  float wallMargin = 0.3f;    // m kept between the camera and what it would pass through
  glm::vec3 bonnetOffset{0, 1.25f, 0.4f};  // m, in the vehicle's frame
  View view = View::Chase;

  engine::Entity* target() const { return target_.get(); }
  // Puts the rig behind the new target at once.
  void SetTarget(engine::Entity* vehicle);
  void ToggleView();
  // The vehicle's speed in km/h (0 without a target): the shake reads it.
  float TargetSpeed() const;

  void OnCreated() override;
  void OnLateFrame() override;
  void OnDestroyed() override;

 private:
  void Place(float sharpness);
  engine::Handle<engine::Entity> target_;
  glm::vec3 lastTargetPosition_{0.0f};
  glm::vec3 smoothedVelocity_{0.0f};
};

}  // namespace gravelon
