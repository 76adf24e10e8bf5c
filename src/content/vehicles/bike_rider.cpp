/*
 * Puts a rigged rider on a bike and gives BikeAnimation the points it poses him with. The trick
 * table is turned into one set of spine and foot targets per trick, placed relative to the seat
 * and to where the feet rest. A separate set of spine and foot points starts in the normal pose,
 * and the hand grips hang on the handlebar. The bike's body therefore has to be built first, since
 * the bar is found by name and measured.
 */
#include "content/vehicles/bike_rider.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "content/named_child.h"
#include "engine/render/renderer.h"
#include "engine/transform.h"
#include "gameplay/skin_points.h"

namespace content::vehicles {
namespace {

using gravelon::IKLimb;

// How each trick moves the spine and the feet from the normal pose (metres, in the
// bike's space; pitch in degrees, positive leaning forward).
struct Trick {
  const char* name;
  glm::vec3 spine;
  float pitch;
  // Offsets from each foot's own peg, not from the seat; negative X is left.
  glm::vec3 leftFoot, rightFoot;
};

// Rows become ridePoints in this order, and each name serves as both the entry's name and its
// object's name. In "Superman", for example, the spine pitches 45 degrees forward while both feet
// go 0.35 up and 0.6 back.
constexpr Trick kTricks[] = {
    {"Normal", {0, 0, 0}, 0, {0, 0, 0}, {0, 0, 0}},
    {"Standing", {0, 0.25f, 0.05f}, 10, {0, 0, 0}, {0, 0, 0}},
    {"Leaning Back", {0, 0.05f, -0.15f}, -25, {0, 0, 0}, {0, 0, 0}},
    {"Left Kick", {0.05f, 0.05f, 0}, 0, {-0.35f, 0.15f, 0.1f}, {0, 0, 0}},
    {"Right Kick", {-0.05f, 0.05f, 0}, 0, {0, 0, 0}, {0.35f, 0.15f, 0.1f}},
    {"Both Out", {0, 0.08f, 0}, -5, {-0.35f, 0.1f, 0.05f}, {0.35f, 0.1f, 0.05f}},
    {"Superman", {0, 0.2f, -0.1f}, 45, {-0.1f, 0.35f, -0.6f}, {0.1f, 0.35f, -0.6f}},
    {"Seat Stand", {0, 0.3f, -0.25f}, 0, {0, 0.3f, -0.3f}, {0, 0.3f, -0.3f}},
    {"Left Hang", {0.2f, 0, 0}, 0, {-0.3f, -0.1f, 0.2f}, {0, 0, 0}},
    {"Right Hang", {-0.2f, 0, 0}, 0, {0, 0, 0}, {0.3f, -0.1f, 0.2f}},
    {"Tucked", {0, -0.05f, 0.15f}, 35, {0, 0.05f, -0.1f}, {0, 0.05f, -0.1f}},
};

// The position is in the parent's space. A positive pitch about X tips the point's up axis towards
// +Z, the front of the bike.
engine::Entity& Point(engine::Entity& parent, const std::string& name, const glm::vec3& at,
                      float pitch = 0) {
  auto& o = parent.AddChild(name);
  o.transform().localPosition = at;
  o.transform().localRotation = glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0));
  return o;
}

}  // namespace

gravelon::BikeAnimation& AddBikeRider(engine::Entity& bike, const glm::vec3& seat,
                                      platform::VehicleController& controller) {
  const RiggedRider rider = BuildRiggedRider(bike, RiderPose::Riding, seat, &controller);
  // The pegs come from the riding pose's own foot joints, offset by the seat, so the zero offsets
  // of "Normal" leave the feet where the rider was built.
  const glm::vec3 leftPeg = seat + RestJointPosition(RiderPose::Riding, IKLimb::LeftFoot);
  const glm::vec3 rightPeg = seat + RestJointPosition(RiderPose::Riding, IKLimb::RightFoot);

  auto& points = bike.AddChild("SkinPoints");
  auto& skin = points.Add<gravelon::SkinPoints>();
  for (const Trick& t : kTricks) {
    auto& set = points.AddChild(t.name);
    skin.ridePoints.push_back({t.name, &Point(set, "Spine", seat + t.spine, t.pitch),
                               &Point(set, "LeftFoot", leftPeg + t.leftFoot),
                               &Point(set, "RightFoot", rightPeg + t.rightFoot)});
  }

  auto& animation = bike.Add<gravelon::BikeAnimation>();
  animation.animator = rider.animator;
  animation.skeleton = rider.skeleton;
  animation.bikerRoot = &rider.skeleton->entity();
  animation.motorbike = &bike;
  animation.BikeScript = &controller;
  animation.lookPoint = &Point(bike, "LookPoint", seat + glm::vec3(0, 0, 20));
  auto& ik = animation.IKPoints;
  ik.BSP = &skin;
  // These are objects of their own rather than entries of the trick sets, so moving them leaves
  // the stored targets intact.
  ik.SpinePoint = &Point(bike, "SpinePoint", seat);
  ik.LeftFootPoint = &Point(bike, "LeftFootPoint", leftPeg);
  ik.RightFootPoint = &Point(bike, "RightFootPoint", rightPeg);
  // The foot targets are the very objects set above, so moving a foot point moves the foot's
  // target with it.
  ik.leftFoot = ik.LeftFootPoint;
  ik.rightFoot = ik.RightFootPoint;
  // The grips sit at the bar's ends, a hand's width in.
  engine::Entity& bar = Child(bike, "Handlebar");
  // Used when the bar has no renderer or mesh. Otherwise it is half the bar's width less 0.05: a
  // 0.65 bar gives 0.275, a chopper's 0.8 bar gives 0.35.
  float half = 0.3f;
  if (auto* r = bar.Get<engine::MeshRenderer>(); r && r->mesh)
    half = (r->mesh->boundsMax().x - r->mesh->boundsMin().x) * 0.5f - 0.05f;
  // Children of the bar, so the hands follow it if it moves.
  ik.leftHand = &Point(bar, "LeftGrip", {-half, 0, 0});
  ik.rightHand = &Point(bar, "RightGrip", {half, 0, 0});
  return animation;
}

}  // namespace content::vehicles
