#pragma once
// The rider's skeleton: jointed bones (spine, neck, both arms and legs) that the rider's
// behaviours pose, plus inverse-kinematics goals for the hands and feet and a look-at for
// the head, solved after every frame's updates. Clothing and skin are pieces that follow
// their bones once the pose is solved.
//
// Lifetime: on the rider's root; the bones are objects under it.
#include <array>
#include <functional>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/object.h"
#include "engine/render/renderer.h"
#include "gameplay/two_bone_ik.h"

namespace gravelon {

enum class IKLimb { LeftHand, RightHand, LeftFoot, RightFoot };

class RiderSkeleton : public engine::Component {
 public:
  struct Chain {
    engine::Handle<engine::Entity> upper, middle, end;
  };
  engine::Handle<engine::Entity> spine, neck;
  std::array<Chain, 4> chains;  // by IKLimb
  // Where each chain's middle joint bends toward, in the rider root's space (elbows
  // back and down, knees forward).
  std::array<glm::vec3, 4> poles{glm::vec3(-0.3f, 0.3f, -0.6f), glm::vec3(0.3f, 0.3f, -0.6f),
                                 glm::vec3(-0.15f, 0.6f, 1.2f), glm::vec3(0.15f, 0.6f, 1.2f)};

  // A mesh object that takes its bone's world pose after the solve.
  struct Follower {
    engine::Handle<engine::Entity> piece, bone;
  };
  std::vector<Follower> followers;
  // The skin's material is chosen on one part; the others wear the same.
  engine::Handle<engine::MeshRenderer> skinSource;
  std::vector<engine::Handle<engine::MeshRenderer>> skinCopies;

  void SetIKPosition(IKLimb limb, const glm::vec3& world) { Goal(limb).position = world; }
  void SetIKRotation(IKLimb limb, const glm::quat& world) { Goal(limb).rotation = world; }
  void SetIKPositionWeight(IKLimb limb, float w) { Goal(limb).positionWeight = w; }
  void SetIKRotationWeight(IKLimb limb, float w) { Goal(limb).rotationWeight = w; }
  float GetIKPositionWeight(IKLimb limb) const { return goals_[Index(limb)].positionWeight; }
  void SetLookAtPosition(const glm::vec3& world) { lookAt_ = world; }
  void SetLookAtWeight(float weight) { lookWeight_ = weight; }

  // Called before the solve each frame (the behaviours' inverse-kinematics pass).
  std::vector<std::function<void()>> ikPasses;

  // Rest pose, then the passes, then the goals, then the followers.
  void Solve();
  // The pose the bones were built in.
  void RecordRestPose();
  void RestorePose();

  void OnFirstFrame() override;
  void OnLateFrame() override;

 private:
  static int Index(IKLimb limb) { return static_cast<int>(limb); }
  IKGoal& Goal(IKLimb limb) { return goals_[Index(limb)]; }
  std::array<IKGoal, 4> goals_{};
  glm::vec3 lookAt_{0.0f};
  float lookWeight_ = 0;
  struct Rest {
    engine::Handle<engine::Entity> bone;
    glm::vec3 position;
    glm::quat rotation;
  };
  std::vector<Rest> rest_;
};

}  // namespace gravelon
