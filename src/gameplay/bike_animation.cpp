/*
 * Turns the bike's drive state into a rider pose once per frame. Pose chooses the neutral,
 * grounded or air pose, eases sidePos and sideRotX toward it, places the rider's root from the
 * spine point and then moves the spine and foot points toward the chosen ride points. OnAnimatorIK
 * runs apart from that, as a pass registered with the skeleton, and aims the limbs at their
 * targets. wheelieRandom selects the ride point set, 0 being the normal one. DisableRagdoll holds
 * the posing off by disabling the animator, which both Pose and OnAnimatorIK check.
 */
#include "gameplay/bike_animation.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/game_clock.h"
#include "engine/math_functions.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/random.h"
#include "engine/transform.h"
#include "platform/vehicle/vehicle_driver.h"

namespace gravelon {
namespace {

using engine::math::Clamp;
using engine::math::Clamp01;

// Moves by the fraction clamp01(dt × rate) of the way left to `target`.
float Blend(float value, float target, float rate, float dt) {
  // The clamp stops a long frame from overshooting: at rate 5 a 0.02 s frame closes a tenth of the
  // gap, and a frame of 0.2 s or more lands on the target.
  return value + (target - value) * Clamp01(dt * rate);
}

void Follow(engine::Transform& point, const engine::Transform& to, const glm::quat& rotation,
            float rate, float dt) {
  const float f = Clamp01(dt * rate);
  point.set_position(glm::mix(point.position(), to.position(), f));
  point.set_rotation(glm::slerp(point.rotation(), rotation, f));
}

}  // namespace

// With 5 sets, 4 stays 4, while 5 and -1 both give 0. Set 0 has to exist for the result to be
// usable, which is why FollowRidePoints returns early on an empty list.
int BikeAnimation::RidePointIndex(int trick, int ridePointCount) {
  return trick >= 0 && trick < ridePointCount ? trick : 0;
}

void BikeAnimation::OnCreated() {
  // Only empty handles are filled, so ones assigned beforehand are kept.
  if (!animator && bikerRoot) animator = bikerRoot->FindInChildren<Animator>(true);
  if (!BikeScript && motorbike) BikeScript = motorbike->Get<platform::VehicleController>();
}

void BikeAnimation::OnFirstFrame() {
  // Joined here, not when created: a rider built in place gets its fields after that.
  if (skeleton) skeleton->ikPasses.push_back([this] { OnAnimatorIK(); });
  if (!animator && bikerRoot) animator = bikerRoot->FindInChildren<Animator>(true);
  if (!BikeScript && motorbike) BikeScript = motorbike->Get<platform::VehicleController>();
  // The bike's crash lets the ragdoll take over; getting back up ends it.
  if (!motorbike) return;
  if (auto* driver = motorbike->Get<platform::VehicleDriver>()) {
    // The argument decides, not the hook's name: true hands the rider to physics, false returns it
    // to the posed skeleton.
    driver->DisableRagdoll = [this] { DisableRagdoll(true); };
    driver->EnableRagdoll = [this] { DisableRagdoll(false); };
  }
}

void BikeAnimation::OnFrame() {
  // Without a controller there is no state to pose from, so the rider is removed: its root if set,
  // otherwise this component's own entity.
  if (!BikeScript) {
    engine::Destroy(bikerRoot ? bikerRoot.get() : &entity());
    return;
  }
  Pose(engine::GameClock::frameSeconds());
}

void BikeAnimation::Pose(float dt) {
  const platform::VehicleController& bike = *BikeScript;
  const platform::DriveState& d = bike.drive;

  // The head looks ahead at speed, and about when slow.
  if (speed >= 5) {
    // 2.5 means straight ahead, because the look direction below takes repeatHead - 2.5 as its
    // sideways part.
    repeatHead = Blend(repeatHead, 2.5f, 5, dt);
  } else if (!repeating) {
    repeatHeadRnd = engine::Random::Range(-5.0f, 5.0f);
    repeating = true;
  } else {
    // The head drifts at up to one unit a second. Reaching the target exactly is what lets the
    // comparison below ask for a new one.
    repeatHead = engine::math::StepToward(repeatHead, repeatHeadRnd, dt);
    if (repeatHead == repeatHeadRnd) repeating = false;
  }
  if (lookPoint && motorbike) {
    const engine::Transform& b = motorbike->transform();
    const glm::vec3 dir = b.TransformDirection({repeatHead - 2.5f, 0, 1});
    const glm::vec3 at = b.position();
    // Only the x and z of the direction are used, so the look point keeps its height relative to
    // the bike when a wheelie pitches it.
    lookPoint->transform().set_position({at.x + 20 * dir.x, at.y - 1, at.z + 20 * dir.z});
  }

  if (!animator || !animator->enabled()) return;
  steer = Blend(steer, speed > 5 ? d.steerInput : 0, 3, dt);
  // A direction other than 1 gives a negated speed, which fails the speed > 5 and speed > 10 tests
  // of the poses. The head and steer code above still worked with the previous frame's value.
  speed = bike.direction == 1 ? bike.speed : -bike.speed;

  if (!d.anyWheelGrounded) {
    // Each grounded frame refills this to 1, so the grounded pose lasts for about a second after
    // take-off and a short hop never reaches the air pose.
    groundedTime = engine::math::StepToward(groundedTime, 0, dt);
    if (bike.inGarage)
      Neutral();
    else if (groundedTime > 0)
      GroundedPose(dt);
    else
      AirPose(dt);
  } else {
    groundedTime = 1;
    if (bike.inGarage)
      Neutral();
    else
      GroundedPose(dt);
  }

  // The pose is sent online with the bike's state; a copy shows its owner's.
  if (!bike.isNetworkCopy) BikeScript->drive.trickIndex = wheelieRandom;

  if (bikerRoot && IKPoints.SpinePoint) {
    // The root is placed before FollowRidePoints moves the spine point, so this frame's step
    // toward the ride point reaches the root on the next frame.
    const engine::Transform& spine = IKPoints.SpinePoint->transform();
    bikerRoot->transform().set_position(spine.TransformPoint(sidePos));
    bikerRoot->transform().set_rotation(spine.rotation() *
                                        glm::angleAxis(glm::radians(sideRotX), glm::vec3(1, 0, 0)));
  }
  FollowRidePoints(dt);
  animator->SetFloat("speed", speed);
}

// Sets the values at once instead of blending, so no lean or trick lingers in the garage.
void BikeAnimation::Neutral() {
  sidePos = glm::vec3(0);
  sideRotX = 0;
  wheelieRandom = 0;
  canWheelie = false;
}

void BikeAnimation::AirPose(float dt) {
  const platform::DriveState& d = BikeScript->drive;
  sideRotX = Blend(sideRotX, 0, 5, dt);
  wheelieRandom = 0;
  // With this cleared, a locally ridden bike needs wheelie input again after landing before a new
  // trick can be picked.
  canWheelie = false;
  // Full steer at 50 km/h shifts the rider 0.1 m; the 0.15 m limit is reached at 75 km/h.
  sidePos.x = Blend(sidePos.x, Clamp(d.steerInput * speed / 500, -0.15f, 0.15f), 5, dt);
  sidePos.y = Blend(sidePos.y, 0.25f, 5, dt);
  sidePos.z = Blend(sidePos.z, 0.2f, 1, dt);
}

void BikeAnimation::GroundedPose(float dt) {
  const platform::VehicleController& bike = *BikeScript;
  const platform::DriveState& d = bike.drive;
  if (bike.isNetworkCopy) {
    // A copy hears neither its owner's wheelie input nor its tilt, only the trick its
    // owner's rider is in (0 when none), so that is what it shows.
    wheelieRandom = d.trickIndex;
  } else if (d.tilt >= -0.2f || !canWheelie) {
    wheelieRandom = 0;
    canWheelie = false;
  } else if (wheelieRandom == 0) {
    // Picked once and kept until the tilt is back at -0.2 or above. canWheelie comes from the
    // wheelie branch below, so the input has to be seen on an earlier frame: input at tilt -0.1
    // sets the flag, and the next frame at -0.3 picks the trick. The range starts at 1 because 0
    // stands for no trick.
    wheelieRandom = engine::Random::Range(1, 11);
  }

  const float brake = d.frontBrakeInput, wheelie = d.wheelieInput, steerIn = d.steerInput;
  // The branches are in order of priority: a spin hides the wheelie, and a wheelie hides the
  // braking pose. While spinning, canWheelie is not set either.
  if (std::abs(d.spin) > 0.25f && speed > 5) {
    sideRotX = Blend(sideRotX, brake * 5, 10, dt);
    sidePos.x = Blend(sidePos.x, Clamp(-steerIn * speed, -0.1f, 0.1f), 5, dt);
    sidePos.y = Blend(sidePos.y, brake / 10, 10, dt);
    sidePos.z = Blend(sidePos.z, brake / 30, 10, dt);
  } else if (wheelie > 0.25f) {
    canWheelie = true;
    // Full wheelie input with half steer aims for -5 - 12.5 = -17.5 degrees.
    sideRotX = Blend(sideRotX, wheelie * -5 + steerIn * -25, 5, dt);
    sidePos.x = Blend(sidePos.x, Clamp(steerIn * speed / 500, -0.1f, 0.1f), 5, dt);
    sidePos.y = Blend(sidePos.y, wheelie / 20, 5, dt);
    sidePos.z = Blend(sidePos.z, wheelie / 50, 5, dt);
  } else if (brake > 0.25f && wheelieRandom == 0 && speed > 10) {
    // Full brake aims for a 10 degree pitch, 0.2 m up and 0.1 m forward. The wheelieRandom test in
    // the condition keeps a running trick from being overridden by the brake.
    sideRotX = Blend(sideRotX, brake * 10, 10, dt);
    sidePos.x = Blend(sidePos.x, Clamp(-speed / 500 * steerIn, -0.1f, 0.1f), 5, dt);
    sidePos.y = Blend(sidePos.y, brake / 5, 10, dt);
    sidePos.z = Blend(sidePos.z, brake / 10, 10, dt);
  } else {
    // Cruising at 80 km/h leans the rider by 8 degrees; in reverse the lower bound holds the lean
    // at 0.
    sideRotX = Blend(sideRotX, Clamp(speed / 10, 0.0f, 100.0f), 5, dt);
    sidePos.x = Blend(sidePos.x, Clamp(steerIn * speed / 500, -0.2f, 0.2f), 5, dt);
    sidePos.y = Blend(sidePos.y, 0, 8, dt);
    sidePos.z = Blend(sidePos.z, 0, 5, dt);
  }
}

void BikeAnimation::FollowRidePoints(float dt) {
  if (!IKPoints.BSP || IKPoints.BSP->ridePoints.empty()) return;
  const auto& sets = IKPoints.BSP->ridePoints;
  // A trick index from the network, or one past a bike's own sets, reads as the normal pose.
  const RidePoints& rp = sets[RidePointIndex(wheelieRandom, static_cast<int>(sets.size()))];
  const float clampedSteer = Clamp(BikeScript->drive.steerInput, -1.0f, 1.0f);
  if (IKPoints.SpinePoint && rp.spine) {
    // angleAxis takes radians, unlike sideRotX, which is kept in degrees: full steer turns the
    // spine 0.35 rad, about 20 degrees, around its own z axis.
    const glm::quat turned =
        rp.spine->transform().rotation() * glm::angleAxis(clampedSteer * 0.35f, glm::vec3(0, 0, 1));
    Follow(IKPoints.SpinePoint->transform(), rp.spine->transform(), turned, 10, dt);
  }
  if (IKPoints.LeftFootPoint && rp.leftFoot)
    Follow(IKPoints.LeftFootPoint->transform(), rp.leftFoot->transform(),
           rp.leftFoot->transform().rotation(), 8, dt);
  if (IKPoints.RightFootPoint && rp.rightFoot)
    Follow(IKPoints.RightFootPoint->transform(), rp.rightFoot->transform(),
           rp.rightFoot->transform().rotation(), 8, dt);
}

void BikeAnimation::OnAnimatorIK() {
  if (!animator || !animator->enabled() || !skeleton || !BikeScript) return;
  RiderSkeleton& s = *skeleton;
  if (lookPoint) s.SetLookAtPosition(lookPoint->transform().position());
  s.SetLookAtWeight(0.4f);
  auto weight = [&s](IKLimb limb, float w) {
    s.SetIKPositionWeight(limb, w);
    s.SetIKRotationWeight(limb, w);
  };
  if (!ikActive) {
    weight(IKLimb::RightHand, 0);
    return;
  }
  const float dt = engine::GameClock::frameSeconds();
  weight(IKLimb::LeftHand, 1);
  // Reversing faster than 2 km/h fades the right hand and foot off their goals at rate 5; they
  // return ten times more slowly, at rate 0.5. rearRightHandIK keeps the hand on its goal
  // throughout.
  rearLerp = BikeScript->direction == -1 && speed < -2 ? Blend(rearLerp, 0, 5, dt)
                                                       : Blend(rearLerp, 1, 0.5f, dt);
  weight(IKLimb::RightHand, IKPoints.rearRightHandIK ? 1 : rearLerp);
  weight(IKLimb::RightFoot, rearLerp);
  // The left foot has no weight up to 5 km/h, half at 10 and full from 15, so its goal lets go as
  // the bike slows to a stop.
  weight(IKLimb::LeftFoot, Clamp01(speed / 10 - 0.5f));

  auto goal = [&s](IKLimb limb, const engine::Handle<engine::Entity>& target) {
    s.SetIKPosition(limb, target->transform().position());
    s.SetIKRotation(limb, target->transform().rotation());
  };
  if (IKPoints.leftHand) goal(IKLimb::LeftHand, IKPoints.leftHand);
  if (IKPoints.rightHand) goal(IKLimb::RightHand, IKPoints.rightHand);
  if (IKPoints.leftFoot && IKPoints.LeftFootPoint) goal(IKLimb::LeftFoot, IKPoints.LeftFootPoint);
  if (IKPoints.rightFoot && IKPoints.RightFootPoint)
    goal(IKLimb::RightFoot, IKPoints.RightFootPoint);
}

// With true the bodies become dynamic and their colliders switch on; with false they are kinematic
// again and the skeleton poses them.
void BikeAnimation::DisableRagdoll(bool active) {
  if (!bikerRoot) return;
  for (auto* body : bikerRoot->FindAllInChildren<engine::Rigidbody>(true))
    body->set_isKinematic(!active);
  for (auto* collider : bikerRoot->FindAllInChildren<engine::Collider>(true))
    collider->set_enabled(active);
  // While posed, the skeleton must not pull the bodies back onto the bike.
  if (skeleton) skeleton->set_enabled(!active);
  // This also stops Pose before it places the root, and OnAnimatorIK at its first check, so
  // neither works against the ragdoll.
  if (animator) animator->set_enabled(!active);
  engine::Transform& root = bikerRoot->transform();
  // The body to push sits on the root's first grandchild; a shallower hierarchy has none, so the
  // push is skipped.
  if (root.childCount() == 0 || root.GetChild(0)->childCount() == 0) return;
  auto* body = root.GetChild(0)->GetChild(0)->entity().Get<engine::Rigidbody>();
  const float bikeSpeed = BikeScript ? BikeScript->speed : 0;
  if (body) body->AddForce(glm::vec3(0, 0, 1) * (bikeSpeed * 100.0f));
}

}  // namespace gravelon
