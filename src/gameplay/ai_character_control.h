#pragma once
// A pedestrian: it wanders the navigation mesh, animates its walk from its agent's
// motion ("move", "velx", "vely"), dies as a ragdoll with a death sound when a vehicle
// faster than 10 km/h runs into it, comes back to life far from the camera and out of
// sight, and is moved near the camera again when it drifts farther than clearDistance.
// Metres, seconds, degrees.
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "gameplay/animator.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace gravelon {

// Faster than this (km/h) a vehicle kills the pedestrian it enters.
inline constexpr float kHumanDeathSpeed = 10;
inline bool VehicleKillsHuman(float speedKmh) { return speedKmh > kHumanDeathSpeed; }

class AICharacterControl : public engine::Component {
 public:
  engine::Handle<Animator> anim;
  engine::Handle<platform::navigation::NavMeshAgent> agent;
  engine::Handle<engine::Entity> playerRoot;  // the ragdoll's bodies and colliders
  std::vector<std::shared_ptr<engine::AudioClip>> deathSoundClips;
  engine::Handle<engine::MeshRenderer> rendererbody;
  engine::Handle<engine::Collider> ownCollider;  // the trigger tagged "Human"
  float clearDistance = 150;
  engine::Handle<engine::Entity> myplayer;  // the main camera's, from the first frame
  float usualSpeed = 1;                     // m/s
  bool isDeath = false;
  float moveTheshold = 0.05f;
  float smoothTime = 0.1f;
  glm::vec3 nextPosition{0.0f};
  float currDeltaForward = 0, currentVelocity = 0;
  float vyAgent = 0;
  float currentSpeed = 0, targetSpeed = 0;

  // A new wander target once the agent has stopped.
  virtual void MuckAbout();
  glm::vec3 GetRandomTargetPoint();
  void HumanDeath(bool death);
  void DisableRagdoll(bool active);
  void setSpeed(float speed, bool immediately);
  void adjustSpeed();
  // Moves the pedestrian near the camera when a free place is found there.
  void CeateAIHuman();

  void OnFirstFrame() override;
  void OnFrame() override;
  void OnTriggerBegin(engine::Collider& other) override;

 private:
  void Animate(float dt);
  float CameraDistance() const;
  glm::vec3 lastForward_{0, 0, 1};
  float speedVelocity_ = 0;
};

}  // namespace gravelon
