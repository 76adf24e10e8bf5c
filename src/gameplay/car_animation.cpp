#include "gameplay/car_animation.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "gameplay/game_ui.h"
#include "gameplay/rider_skeleton.h"

namespace gravelon {

void CarAnimation::Awake() {
  if (!bikerRoot) return;
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  if (scene && scene->buildIndex() == GameUI::kGarageScene) bikerRoot->SetActive(false);
  DisableRagdoll(false);
}

void CarAnimation::DisableRagdoll(bool active) {
  if (!bikerRoot) return;
  for (auto* body : bikerRoot->GetComponentsInChildren<engine::Rigidbody>(true))
    body->set_isKinematic(!active);
  for (auto* collider : bikerRoot->GetComponentsInChildren<engine::Collider>(true))
    collider->set_enabled(active);
}

void PlayerAnimation::Start() {
  if (!player) return;
  if (auto* skeleton = player->GetComponent<RiderSkeleton>())
    skeleton->ikPasses.push_back([this] { OnAnimatorIK(); });
}

void PlayerAnimation::Update() {
  if (animator) animator->SetFloat("Steer", 0);
}

void PlayerAnimation::OnAnimatorIK() {
  auto* skeleton = player ? player->GetComponent<RiderSkeleton>() : nullptr;
  if (!skeleton) return;
  auto hold = [skeleton](IKLimb limb, const engine::Handle<engine::GameObject>& target) {
    if (!target) return;
    skeleton->SetIKPositionWeight(limb, 1);
    skeleton->SetIKRotationWeight(limb, 1);
    skeleton->SetIKPosition(limb, target->transform().position());
    skeleton->SetIKRotation(limb, target->transform().rotation());
  };
  hold(IKLimb::RightHand, rightHandObj);
  hold(IKLimb::LeftHand, leftHandObj);
}

void RandomDriver::CarHasDriver(bool value) {
  if (Drivers.empty()) return;
  const int chosen = engine::Random::Range(0, static_cast<int>(Drivers.size()));
  for (int i = 0; i < static_cast<int>(Drivers.size()); ++i)
    if (Drivers[i]) Drivers[i]->SetActive(value && i == chosen);
}

}  // namespace gravelon
