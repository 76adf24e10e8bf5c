#pragma once
// Poses the rider on a motorcycle each frame from the bike's riding state (cruising,
// airborne, wheelie, stoppie, spin), picks a trick pose while a wheelie is held, moves
// the spine and foot points toward the pose's ride points, lets the head look about when
// slow, and drives the hands and feet by inverse kinematics. Neutral in the garage; a
// ragdoll on a crash. Speeds in km/h, lengths in metres, angles in degrees.
#include "engine/object.h"
#include "gameplay/animator.h"
#include "gameplay/rider_skeleton.h"
#include "gameplay/skin_points.h"
#include "platform/vehicle/vehicle_controller.h"

namespace gravelon {

struct IKPointsClass {
  engine::Handle<SkinPoints> BSP;
  engine::Handle<engine::Entity> SpinePoint, LeftFootPoint, RightFootPoint;
  engine::Handle<engine::Entity> rightHand, leftHand;  // hand targets
  engine::Handle<engine::Entity> rightFoot, leftFoot;  // set: that foot follows its point
  bool rearRightHandIK = false;
};

class BikeAnimation : public engine::Component {
 public:
  engine::Handle<Animator> animator;
  engine::Handle<RiderSkeleton> skeleton;
  engine::Handle<engine::Entity> bikerRoot;
  engine::Handle<engine::Entity> motorbike;
  engine::Handle<engine::Entity> lookPoint;
  bool ikActive = true;
  IKPointsClass IKPoints;
  engine::Handle<platform::VehicleController> BikeScript;

  float steer = 0;
  float speed = 0;  // negative reversing
  glm::vec3 sidePos{0.0f};
  float sideRotX = 0;  // the pitch the rider leans by, degrees
  int wheelieRandom = 0;
  bool canWheelie = false;
  float repeatHead = 0, repeatHeadRnd = 0;
  bool repeating = false;
  float groundedTime = 1;
  float rearLerp = 1;

  // The ride point set a trick index stands for: one outside the bike's sets is 0.
  static int RidePointIndex(int trick, int ridePointCount);

  // Called by the vehicle driver's crash (true) and when the rider is back up (false).
  void DisableRagdoll(bool active);

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  // The inverse-kinematics pass: weights and goals for the skeleton's solve.
  void OnAnimatorIK();

 private:
  void Pose(float dt);
  void Neutral();
  void GroundedPose(float dt);
  void AirPose(float dt);
  void FollowRidePoints(float dt);
};

}  // namespace gravelon
