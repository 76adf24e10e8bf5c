#pragma once
// The rider: a box-built figure with four skins and every clothing piece on the model
// (hidden until chosen): 3 eyewear, 4 hats, 3 tops, 3 bottoms, 3 pairs of shoes.
#include <glm/vec3.hpp>

#include "engine/object.h"
#include "gameplay/animator.h"
#include "gameplay/rider_skeleton.h"
#include "platform/vehicle/vehicle_controller.h"
#include "vehicles/customized_character.h"

namespace content::vehicles {

enum class RiderPose {
  Standing,  // the garage's rider; root at the feet
  Seated,    // at a car's wheel; root at the hips
  Riding,    // on a motorcycle; root at the hips
};

// A child "Driver" of `parent` at `position`. `vehicle` drives the clothing's ripple.
gravelon::CustomizedCharacter& BuildRider(engine::Entity& parent, RiderPose pose,
                                          const glm::vec3& position,
                                          platform::VehicleController* vehicle = nullptr);

// The same rider on a skeleton of jointed bones (Driver/Armature/Spine/...), each bone
// with a ragdoll body (kinematic until a crash frees it); skin and clothing are per-bone
// parts that follow the solved pose. Ends with the parts in the pose's rest.
struct RiggedRider {
  gravelon::CustomizedCharacter* character = nullptr;
  gravelon::RiderSkeleton* skeleton = nullptr;
  gravelon::Animator* animator = nullptr;
};
RiggedRider BuildRiggedRider(engine::Entity& parent, RiderPose pose, const glm::vec3& position,
                             platform::VehicleController* vehicle = nullptr);
// Where the pose rests a wrist or an ankle, in the rider root's space (metres).
glm::vec3 RestJointPosition(RiderPose pose, gravelon::IKLimb limb);

}  // namespace content::vehicles
