/*
 * CarAnimation switches a rider between posed and ragdoll, while PlayerAnimation pins a player's
 * hands to targets through a pass registered with the skeleton.
 */
#include "gameplay/car_animation.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene.h"
#include "gameplay/game_ui.h"
#include "gameplay/rider_skeleton.h"

namespace gravelon {

void CarAnimation::OnCreated() {
  if (!bikerRoot) return;
  const engine::Scene* scene = engine::Scenes::Active();
  // The garage shows the car without its rider.
  if (scene && scene->buildIndex() == GameUI::kGarageScene) bikerRoot->SetActive(false);
  // Starts the rider posed: bodies kinematic, colliders off.
  DisableRagdoll(false);
}

// With true, physics moves the bodies; with false, they are kinematic and collide with nothing.
void CarAnimation::DisableRagdoll(bool active) {
  if (!bikerRoot) return;
  for (auto* body : bikerRoot->FindAllInChildren<engine::Rigidbody>(true))
    body->set_isKinematic(!active);
  for (auto* collider : bikerRoot->FindAllInChildren<engine::Collider>(true))
    collider->set_enabled(active);
}

void PlayerAnimation::OnFirstFrame() {
  if (!player) return;
  if (auto* skeleton = player->Get<RiderSkeleton>())
    skeleton->ikPasses.push_back([this] { OnAnimatorIK(); });
}

void PlayerAnimation::OnFrame() {
  if (animator) animator->SetFloat("Steer", 0);
}

void PlayerAnimation::OnAnimatorIK() {
  auto* skeleton = player ? player->Get<RiderSkeleton>() : nullptr;
  if (!skeleton) return;
  auto hold = [skeleton](IKLimb limb, const engine::Handle<engine::Entity>& target) {
    // A hand without a target keeps its weights and goal as they were.
    if (!target) return;
    skeleton->SetIKPositionWeight(limb, 1);
    skeleton->SetIKRotationWeight(limb, 1);
    skeleton->SetIKPosition(limb, target->transform().position());
    skeleton->SetIKRotation(limb, target->transform().rotation());
  };
  hold(IKLimb::RightHand, rightHandObj);
  hold(IKLimb::LeftHand, leftHandObj);
}

}  // namespace gravelon
