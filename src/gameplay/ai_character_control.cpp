/*
 * Drives a pedestrian that wanders over the navigation mesh and is reused instead of destroyed.
 * Each frame a living one feeds its agent's motion to the animator, picks a new target on arrival,
 * and is moved near the player's camera once it is too far from it. A vehicle that is fast enough
 * turns it into a ragdoll through HumanDeath, which also brings it back later. nextPosition holds
 * the agent's position at the last measurement and is set again after each jump, so that a jump is
 * not taken for speed.
 */
#include "gameplay/ai_character_control.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/game_clock.h"
#include "engine/math_functions.h"
#include "engine/physics/rigidbody.h"
#include "engine/random.h"
#include "engine/transform.h"
#include "gameplay/camera_visibility.h"
#include "gameplay/create_ai.h"
#include "platform/navigation/navigation_surface.h"
#include "platform/vehicle/vehicle_controller.h"

namespace gravelon {
namespace {

platform::navigation::NavMesh* Mesh() {
  auto* surface = platform::navigation::NavigationSurface::current;
  return surface ? surface->mesh() : nullptr;
}

// Degrees about the vertical from `from` to `to`, positive turning clockwise seen from
// above (toward +X from +Z); 0 when either has no length on the ground.
float SignedTurn(const glm::vec3& from, const glm::vec3& to) {
  // The y of these 2D vectors holds the world z. From +Z (0, 1) to +X (1, 0) the cross term is 1
  // and the dot 0, which gives 90 degrees.
  const glm::vec2 a(from.x, from.z), b(to.x, to.z);
  if (glm::length(a) < 1e-6f || glm::length(b) < 1e-6f) return 0;
  return glm::degrees(std::atan2(a.y * b.x - a.x * b.y, glm::dot(a, b)));
}

}  // namespace

void AICharacterControl::OnFirstFrame() {
  if (auto* camera = engine::Camera::main()) myplayer = &camera->entity();
  if (agent) {
    agent->updatePosition = true;
    agent->updateRotation = true;
    // From where it stands: a first frame measured from the origin would be a leap.
    nextPosition = agent->nextPosition();
  }
  lastForward_ = transform().forward();
  // Despite the name, false is what switches the ragdoll off.
  DisableRagdoll(false);
  targetSpeed = usualSpeed;
}

float AICharacterControl::CameraDistance() const {
  // Without a camera the distance counts as 0, so the far-away checks do not fire for a
  // clearDistance of zero or more.
  if (!myplayer) return 0;
  return glm::distance(transform().position(), myplayer->transform().position());
}

void AICharacterControl::OnFrame() {
  if (isDeath) {
    // A body is revived only when it is far off and not in view; without a renderer, distance
    // alone decides. If it is still too far on the next frame, the living branch then moves it.
    if (CameraDistance() > clearDistance && !(rendererbody && VisibleToAnyCamera(*rendererbody)))
      HumanDeath(false);
    return;
  }
  Animate(engine::GameClock::frameSeconds());
  if (agent && agent->remainingDistance() < agent->stoppingDistance) MuckAbout();
  if (CameraDistance() > clearDistance) CeateAIHuman();
}

void AICharacterControl::Animate(float dt) {
  // Paused (time scale 0): the motion over no time is no speed, not a division by zero.
  if (dt <= 0 || !agent) return;
  const glm::vec3 now = agent->nextPosition();
  const glm::vec3 delta = now - nextPosition;
  nextPosition = now;
  // The world motion is split along the walker's own right and forward axes, as the animator wants
  // sideways and forward speed apart.
  const float dx = glm::dot(delta, transform().right());
  const float dy = glm::dot(delta, transform().forward());
  const float vx = 2 * dx / dt;
  vyAgent = 2 * dy / dt;
  const float agentSpeed = glm::length(glm::vec2(vx, vyAgent));

  const glm::vec3 forward = transform().forward();
  // The turn since the last measured frame, in degrees, not a rate per second.
  const float turn = SignedTurn(lastForward_, forward);
  lastForward_ = forward;
  // The spring runs on the shortest way round, so a turn past 180 does not spin back.
  const float target = currDeltaForward + engine::math::DeltaAngle(currDeltaForward, turn);
  currDeltaForward =
      engine::math::SmoothDamp(currDeltaForward, target, currentVelocity, smoothTime, dt);

  // Checked only here, so the position, heading and spring above stay current without an animator.
  if (!anim) return;
  if (agentSpeed > moveTheshold) {
    anim->SetBool("move", true);
    anim->SetFloat("velx", currDeltaForward);
    anim->SetFloat("vely", vyAgent);
  } else {
    // velx and vely keep their last values while standing.
    anim->SetBool("move", false);
  }
}

void AICharacterControl::MuckAbout() {
  // Being near the target is not enough: the agent must also have almost stopped wanting to move,
  // so a target is not replaced while it still steers.
  if (agent && glm::length(agent->desiredVelocity()) < 0.1f)
    agent->SetDestination(GetRandomTargetPoint());
}

glm::vec3 AICharacterControl::GetRandomTargetPoint() {
  const glm::vec3 from = agent ? agent->nextPosition() : transform().position();
  // The offset goes up and down as well as sideways, hence the search for the nearest point on the
  // mesh.
  const glm::vec3 candidate = from + engine::Random::insideUnitSphere() * clearDistance;
  auto* mesh = Mesh();
  const auto point = mesh ? mesh->NearestPoint(candidate, 10) : std::nullopt;
  // No ground near the candidate: aim at it anyway, the agent finds none and waits.
  return point.value_or(candidate);
}

// Creates nothing: it moves this same walker to a mesh point around the player's camera. When no
// point is found or another pedestrian is near it, the walker stays put, and OnFrame tries again
// on the next frame while it is still too far.
void AICharacterControl::CeateAIHuman() {
  auto* mesh = Mesh();
  if (!mesh || !myplayer || !agent) return;
  const glm::vec3 candidate =
      myplayer->transform().position() + engine::Random::insideUnitSphere() * clearDistance;
  const auto point = mesh->NearestPoint(candidate, kPedestrianSpawnRadius);
  if (!point || PedestrianNear(*point)) return;
  agent->Warp(*point);
  // Without this the next Animate would read the warp as a huge speed.
  nextPosition = agent->nextPosition();
}

// Switches between two states: alive, with agent, animator and own collider on and the ragdoll
// off; or dead, the other way round. The agent and animator must be off in death, or they would
// work against the physics moving the body.
void AICharacterControl::HumanDeath(bool death) {
  isDeath = death;
  if (agent) agent->set_enabled(!death);
  if (anim) anim->set_enabled(!death);
  if (ownCollider) ownCollider->set_enabled(!death);
  DisableRagdoll(death);
  if (!death) {
    // Measuring starts afresh, as Animate did not run while dead.
    if (agent) nextPosition = agent->nextPosition();
    return;
  }
  auto* source = Get<engine::AudioSource>();
  if (source && !deathSoundClips.empty()) {
    source->clip =
        deathSoundClips[engine::Random::Range(0, static_cast<int>(deathSoundClips.size()))];
    source->Play();
  }
}

void AICharacterControl::DisableRagdoll(bool active) {
  if (!playerRoot) return;
  // Kinematic bodies ignore forces, so the limbs follow the animation until the ragdoll is active.
  for (auto* body : playerRoot->FindAllInChildren<engine::Rigidbody>(true))
    body->set_isKinematic(!active);
  for (auto* collider : playerRoot->FindAllInChildren<engine::Collider>(true))
    collider->set_enabled(active);
}

// Only stores the speed; the agent receives it when adjustSpeed runs. With immediately set there
// is no easing, as current and target are already equal.
void AICharacterControl::setSpeed(float speed, bool immediately) {
  targetSpeed = speed;
  if (immediately) currentSpeed = speed;
}

void AICharacterControl::adjustSpeed() {
  currentSpeed = engine::math::SmoothDamp(currentSpeed, targetSpeed, speedVelocity_, smoothTime,
                                          engine::GameClock::frameSeconds());
  if (agent) agent->set_speed(currentSpeed);
}

void AICharacterControl::OnTriggerBegin(engine::Collider& other) {
  // A body hit again must not die twice and replay its sound.
  if (isDeath) return;
  // The collider touched may belong to a part of the vehicle, so the controller is looked up on
  // the root.
  auto* vehicle = other.transform().root().entity().Get<platform::VehicleController>();
  if (vehicle && VehicleKillsHuman(vehicle->speed)) HumanDeath(true);
}

}  // namespace gravelon
