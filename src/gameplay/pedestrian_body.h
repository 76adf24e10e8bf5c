#pragma once
// A pedestrian's simple walk cycle: legs and arms swing about their joints in step with
// the animator's forward speed ("move", "vely"). Each frame it sets the limbs' local
// poses from their rest poses, so a body whose ragdoll flew apart stands again as soon
// as the animator is back on. A disabled animator (the ragdoll's turn) poses nothing.
#include <vector>

#include "engine/object.h"
#include "gameplay/animator.h"

namespace gravelon {

class PedestrianBody : public engine::Component {
 public:
  struct Limb {
    engine::Handle<engine::Entity> bone;
    float phase = 0;  // radians: the right leg swings opposite the left, each arm opposite its leg
  };
  engine::Handle<Animator> animator;
  std::vector<Limb> limbs;
  // Every bone the body rests (limbs and torso parts), recorded on its first frame.
  std::vector<engine::Handle<engine::Entity>> bones;
  float strideDegrees = 28;
  float strideLength = 1.4f;  // metres per full cycle at the animator's vely

  float cycle() const { return cycle_; }

  void OnFirstFrame() override;
  void OnLateFrame() override;

 private:
  struct Rest {
    glm::vec3 position;
    glm::quat rotation;
  };
  std::vector<Rest> rest_;
  float cycle_ = 0, swing_ = 0;
};

}  // namespace gravelon
