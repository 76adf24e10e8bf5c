#pragma once
// A walker on the scene's navigation mesh: while enabled it is an agent of the
// NavigationSurface's crowd, which moves and turns its object. Metres, seconds, degrees.
#include <glm/vec3.hpp>

#include "engine/object.h"
#include "platform/navigation/navigation_mesh.h"

namespace platform::navigation {

class NavMeshAgent : public engine::Component {
 public:
  float speed = 1;                // m/s, the most it walks at
  float angularSpeed = 360;       // degrees per second it turns toward its motion
  float stoppingDistance = 0.3f;  // metres short of the destination it counts as there
  float radius = 0.35f, height = 1.8f;
  // The crowd moves the object (position) and turns it along its motion (rotation).
  bool updatePosition = true, updateRotation = true;

  // False when no mesh lies near `target` or the agent is not in a crowd.
  bool SetDestination(const glm::vec3& target);
  // Puts the agent (and, with updatePosition, its object) there at once. Moving the
  // object by other means does the same at the crowd's next step.
  bool Warp(const glm::vec3& position);
  void set_speed(float metresPerSecond);

  // Where the crowd has it now (its object's position when not in a crowd).
  glm::vec3 nextPosition() const;
  glm::vec3 desiredVelocity() const;
  // Metres left along its path; 0 without a destination.
  float remainingDistance() const;

  void OnActivated() override;
  void OnDeactivated() override;

 private:
  friend class NavigationSurface;
  void Follow(float seconds);  // the crowd has stepped: move the object
  AgentState State() const;
  int agent_ = -1;
  bool joined_ = false;
  glm::vec3 lastPlaced_{0.0f};  // where the crowd last put the object
  bool placed_ = false;
};

}  // namespace platform::navigation
