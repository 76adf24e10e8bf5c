/*
 * Poses a jointed rider on each late frame. Solve resets the bones to the recorded rest pose, runs
 * the registered passes, turns the head, bends the four limbs and lastly moves the attached
 * pieces; the order matters because later steps read transforms that earlier ones wrote.
 */
#include "gameplay/rider_skeleton.h"

#include <glm/geometric.hpp>

#include "engine/transform.h"

namespace gravelon {

void RiderSkeleton::OnFirstFrame() {
  // A rest pose recorded earlier through a direct call is kept.
  if (rest_.empty()) RecordRestPose();
}

void RiderSkeleton::RecordRestPose() {
  rest_.clear();
  auto add = [this](const engine::Handle<engine::Entity>& bone) {
    if (bone)
      rest_.push_back({bone, bone->transform().localPosition, bone->transform().localRotation});
  };
  add(spine);
  add(neck);
  for (const Chain& c : chains) add(c.upper), add(c.middle), add(c.end);
}

void RiderSkeleton::RestorePose() {
  for (const Rest& r : rest_)
    if (r.bone) {
      r.bone->transform().localPosition = r.position;
      r.bone->transform().localRotation = r.rotation;
    }
}

void RiderSkeleton::OnLateFrame() { Solve(); }

void RiderSkeleton::Solve() {
  // Each frame starts from the rest pose, so goals never wind the joints up.
  RestorePose();
  for (const auto& pass : ikPasses) pass();
  if (neck && lookWeight_ > 0) {
    engine::Transform& head = neck->transform();
    const glm::vec3 to = lookAt_ - head.position();
    if (glm::length(to) > 1e-4f) {
      // quatLookAt aims local -Z, so the negated direction makes the head's +Z face the target.
      const glm::quat look = glm::quatLookAt(-glm::normalize(to), transform().up());
      head.set_rotation(glm::slerp(head.rotation(), look, lookWeight_));
    }
  }
  for (int i = 0; i < 4; ++i) {
    const Chain& c = chains[i];
    // An incomplete limb is skipped and stays in its rest pose unless a pass moved it.
    if (!c.upper || !c.middle || !c.end) continue;
    SolveTwoBoneIK(c.upper->transform(), c.middle->transform(), c.end->transform(), goals_[i],
                   transform().TransformPoint(poles[i]));
  }
  if (skinSource)
    for (const auto& copy : skinCopies)
      if (copy && copy->sharedMaterials != skinSource->sharedMaterials)
        copy->sharedMaterials = skinSource->sharedMaterials;
  // Runs last so the pieces copy solved bones; hidden pieces are not moved.
  for (const Follower& f : followers)
    if (f.piece && f.bone && f.piece->activeInTree()) {
      f.piece->transform().set_position(f.bone->transform().position());
      f.piece->transform().set_rotation(f.bone->transform().rotation());
    }
}

}  // namespace gravelon
