/*
 * Ties the component's active time to an agent in the current surface's crowd. Activation joins
 * the surface, which fills in `agent_`; the calls here pass that index to the crowd, and without a
 * crowd or index they do nothing, return false or report the object's own position. After a crowd
 * update the surface calls Follow, which copies the result onto the object.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/transform.h"
#include "platform/navigation/navigation_surface.h"

namespace platform::navigation {
namespace {

NavCrowd* Crowd() {
  auto* surface = NavigationSurface::current;
  return surface ? surface->crowd() : nullptr;
}

}  // namespace

void NavMeshAgent::OnActivated() {
  if (auto* surface = NavigationSurface::current) surface->Join(*this);
}

void NavMeshAgent::OnDeactivated() {
  placed_ = false;
  // A destroyed surface has already cleared `joined_`, so Leave is not called on another one;
  // Leave needs `agent_`, hence the reset after it.
  if (auto* surface = NavigationSurface::current; surface && joined_) surface->Leave(*this);
  agent_ = -1;
  joined_ = false;
}

AgentState NavMeshAgent::State() const {
  NavCrowd* crowd = Crowd();
  if (!crowd || agent_ < 0) return {.position = transform().position()};
  return crowd->State(agent_);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
  NavCrowd* crowd = Crowd();
  return crowd && agent_ >= 0 && crowd->SetDestination(agent_, target);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
  NavCrowd* crowd = Crowd();
  if (!crowd || agent_ < 0 || !crowd->Warp(agent_, position)) return false;
  if (updatePosition) {
    // Read back from the crowd, which picks the nearest mesh point, not `position` itself. Follow
    // compares against `lastPlaced_`, so this move is not taken for a teleport.
    transform().set_position(crowd->State(agent_).position);
    lastPlaced_ = transform().position();
    placed_ = true;
  }
  return true;
}

void NavMeshAgent::set_speed(float metresPerSecond) {
  speed = metresPerSecond;
  // Outside a crowd the value waits in `speed` until Join passes it on.
  if (NavCrowd* crowd = Crowd(); crowd && agent_ >= 0) crowd->SetMaxSpeed(agent_, speed);
}

glm::vec3 NavMeshAgent::nextPosition() const { return State().position; }
glm::vec3 NavMeshAgent::desiredVelocity() const { return State().desiredVelocity; }
float NavMeshAgent::remainingDistance() const { return State().remainingDistance; }

void NavMeshAgent::Follow(float seconds) {
  if (agent_ < 0) return;
  // Moved by something else since the crowd last placed it (a teleport): the agent
  // starts again from there rather than pulling the object back.
  if (placed_ && glm::distance(transform().position(), lastPlaced_) > 0.01f) {
    placed_ = false;
    Warp(transform().position());
    return;
  }
  const AgentState s = State();
  if (updatePosition) {
    transform().set_position(s.position);
    lastPlaced_ = transform().position();
    placed_ = true;
  }
  const glm::vec3 flat(s.velocity.x, 0, s.velocity.z);
  // Nearly standing still gives no usable direction, and a zero vector cannot be normalised, so
  // the rotation stays.
  if (!updateRotation || glm::length(flat) < 0.05f) return;
  // Turn toward the motion at angularSpeed, so the walker does not snap round.
  const glm::quat want = glm::quatLookAt(-glm::normalize(flat), glm::vec3(0, 1, 0));
  const glm::quat have = transform().rotation();
  const float angle = glm::degrees(glm::angle(glm::inverse(have) * want));
  const float step = angularSpeed * seconds;
  // At 360 degrees per second a 1/60 s frame allows 6 degrees, so a 90 degree turn slerps by 6/90.
  // An angle of 0 takes the first branch and never divides.
  transform().set_rotation(angle <= step ? want : glm::slerp(have, want, step / angle));
}

}  // namespace platform::navigation
