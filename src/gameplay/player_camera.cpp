/*
 * Keeps a camera rig on a target vehicle. SetTarget and OnLateFrame both go through Place, which
 * estimates the vehicle's velocity from its change in position, then either fixes the rig to the
 * bonnet point or eases it toward a spot behind the vehicle, shortening the distance where
 * something stands in between.
 */
#include "gameplay/player_camera.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/game_clock.h"
#include "engine/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/transform.h"
#include "platform/vehicle/vehicle_controller.h"

namespace gravelon {
namespace {

// Whether a collider belongs to the vehicle's own hierarchy.
bool PartOf(const engine::Collider& collider, const engine::Entity& vehicle) {
  for (const engine::Transform* t = &collider.transform(); t; t = t->parent())
    if (&t->entity() == &vehicle) return true;
  return false;
}

}  // namespace

void PlayerCamera::OnCreated() { manage = this; }

void PlayerCamera::OnDestroyed() {
  // Clears the shared pointer only while it still points here, so a camera created later keeps its
  // place.
  if (manage == this) manage = nullptr;
}

void PlayerCamera::SetTarget(engine::Entity* vehicle) {
  target_.Reset(vehicle);
  if (!vehicle) return;
  // Must precede Place, which would otherwise read the distance from the old target as a burst of
  // speed.
  lastTargetPosition_ = vehicle->transform().position();
  smoothedVelocity_ = glm::vec3(0);
  Place(0);
}

void PlayerCamera::ToggleView() { view = view == View::Chase ? View::Bonnet : View::Chase; }

float PlayerCamera::TargetSpeed() const {
  auto* vehicle = target_.get();
  if (!vehicle) return 0;
  auto* controller = vehicle->Get<platform::VehicleController>();
  return controller ? controller->speed : 0;
}

void PlayerCamera::OnLateFrame() {
  if (engine::Input::GetKeyDown(engine::KeyCode::C)) ToggleView();
  if (!target_) return;
  Place(followSharpness);
}

// sharpness 0 snaps the rig into place.
void PlayerCamera::Place(float sharpness) {
  engine::Entity& vehicle = *target_;
  const engine::Transform& t = vehicle.transform();
  const float dt = engine::GameClock::frameSeconds();
  const glm::vec3 position = t.position();
  // A zero frame time would divide by zero. The min below stops the blend from overshooting on
  // frames longer than 0.25 s.
  if (dt > 0) {
    const glm::vec3 velocity = (position - lastTargetPosition_) / dt;
    smoothedVelocity_ += (velocity - smoothedVelocity_) * std::min(1.0f, dt * 4);
  }
  lastTargetPosition_ = position;

  if (view == View::Bonnet) {
    transform().set_position(t.TransformPoint(bonnetOffset));
    transform().set_rotation(t.rotation());
    return;
  }
  // Behind the vehicle's heading, flattened so a wheelie does not swing the camera.
  glm::vec3 forward = t.TransformDirection({0, 0, 1});
  forward.y = 0;
  // A vehicle pointing straight up has no flat heading, so world Z stands in.
  forward = glm::length(forward) > 1e-3f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
  const glm::vec3 focus = position + glm::vec3(0, 1.1f, 0);
  // Aim where the vehicle will be: into the turn, not at its tail.
  glm::vec3 ahead = smoothedVelocity_ * lookAhead;
  ahead.y = 0;
  // Caps the lead at 8 m, which a look-ahead of 0.35 s reaches at about 23 m/s.
  if (glm::length(ahead) > 8) ahead = glm::normalize(ahead) * 8.0f;
  const glm::vec3 aim = focus + ahead;
  // `focus` is already 1.1 m up, so taking that off leaves the rig `height` above the vehicle.
  glm::vec3 wanted = focus - forward * distance + glm::vec3(0, height - 1.1f, 0);

  // The exponential keeps the catch-up independent of frame rate: sharpness 6 over 1/60 s closes
  // about 9.5% of the gap.
  const float k = sharpness <= 0 ? 1 : 1 - std::exp(-sharpness * dt);
  glm::vec3 next = transform().position() + (wanted - transform().position()) * k;
  // Pull in toward the vehicle instead of passing through a wall.
  const glm::vec3 toCamera = next - focus;
  const float length = glm::length(toCamera);
  if (length > 1e-3f) {
    // Looks at all hits, since the vehicle's own colliders may come first. A wall 4 m out with a
    // 0.3 m margin puts the rig at 3.7 m; no hit pulls it nearer than 0.5 m.
    float nearest = length;
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(focus, toCamera, length + wallMargin))
      if (hit.collider && !PartOf(*hit.collider, vehicle))
        nearest = std::min(nearest, std::max(0.5f, hit.distance - wallMargin));
    next = focus + toCamera * (nearest / length);
  }
  transform().set_position(next);
  if (glm::length(aim - next) > 1e-3f) transform().LookAt(aim);
}

}  // namespace gravelon
