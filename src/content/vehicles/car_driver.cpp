/*
 * Seats a rigged driver in a car and ties the hands to a steering wheel built in front of him. The
 * rider is made first, because the grips on the wheel copy the rotation of his wrists in the
 * seated pose. The wheel then gets the controller it turns by, PlayerAnimation gets the grips, and
 * CarAnimation gets the same animator and skeleton root along with the controller.
 */
#include "content/vehicles/car_driver.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

#include "content/vehicles/mesh_kit.h"
#include "content/vehicles/vehicle_parts.h"
#include "engine/render/mesh.h"
#include "engine/transform.h"
#include "gameplay/car_animation.h"
#include "gameplay/steering_wheel.h"

namespace content::vehicles {
namespace {

// The face leans back toward the driver like a real column's.
constexpr float kColumnTiltDegrees = 25;

// Rim, two spokes and a hub in the wheel's plane (X right, Y up), the column forward on +Z.
std::shared_ptr<engine::Mesh> WheelMesh() {
  // Built on the first call and shared by every steering wheel after that, so changing the
  // returned mesh would change them all.
  static const std::shared_ptr<engine::Mesh> mesh = [] {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "SteeringWheel";
    constexpr int kSegments = 16;
    const float r = kSteeringWheelRadius;
    // The side of a regular 16-sided polygon, made 10% longer so that neighbouring boxes overlap
    // at the corners. With a radius of 0.17 the side is 0.066 and the box 0.073.
    const float chord = 2 * r * std::sin(std::numbers::pi_v<float> / kSegments) * 1.1f;
    for (int i = 0; i < kSegments; ++i) {
      const float a = 2 * std::numbers::pi_v<float> * i / kSegments;
      // Rotates each box first and then moves it out to the rim, so its long Y side runs along the
      // circle: at angle 0 it stands upright at the right-hand edge.
      const glm::mat4 at = glm::translate(glm::mat4(1), {r * std::cos(a), r * std::sin(a), 0}) *
                           glm::rotate(glm::mat4(1), a, {0, 0, 1});
      AppendTransformed(*m, *engine::Mesh::Box({0.03f, chord, 0.03f}), at);
    }
    AppendTransformed(*m, *engine::Mesh::Box({2 * r, 0.025f, 0.015f}), glm::mat4(1));
    // Reaches from the hub down to the rim; the bar above it crosses the whole wheel.
    AppendTransformed(*m, *engine::Mesh::Box({0.025f, r, 0.015f}), Pose({0, -r / 2, 0}));
    AppendTransformed(*m, *engine::Mesh::Box({0.08f, 0.08f, 0.04f}), glm::mat4(1));
    // Centred at 0.17 and 0.3 long, so the column starts at the hub's front face, 0.02 from the
    // wheel's plane.
    AppendTransformed(*m, *engine::Mesh::Box({0.04f, 0.04f, 0.3f}), Pose({0, 0, 0.17f}));
    return m;
  }();
  return mesh;
}

}  // namespace

RiggedRider AddCarDriver(engine::Entity& car, const glm::vec3& seat,
                         platform::VehicleController& controller) {
  const RiggedRider rider = BuildRiggedRider(car, RiderPose::Seated, seat, &controller);

  auto& wheel = car.AddChild("SteeringWheel");
  wheel.transform().localPosition = seat + kSteeringWheelFromSeat;
  // A positive turn about X tips the top of the rim forward, so the side facing the driver looks
  // slightly up at him.
  const glm::quat tilt = glm::angleAxis(glm::radians(kColumnTiltDegrees), glm::vec3(1, 0, 0));
  wheel.transform().localRotation = tilt;
  Part(wheel, "Rim", WheelMesh(), DarkMaterial());
  auto& turn = wheel.Add<gravelon::SteeringWheel>();
  turn.controller = &controller;
  // The same tilt as the wheel starts with, so its rest position keeps the column's lean.
  turn.restRotation = tilt;

  // Hands at a quarter to three; each keeps the turn of its wrist at rest.
  auto grip = [&](const char* name, float side, gravelon::IKLimb limb) {
    auto& point = wheel.AddChild(name);
    point.transform().localPosition = {side * kSteeringWheelRadius, 0, 0};
    const auto& chain = rider.skeleton->chains[static_cast<int>(limb)];
    // This sets the rotation in world space, so it must come after the wheel has been tilted. If
    // the limb has no end joint, the grip just keeps the wheel's own orientation.
    if (chain.end) point.transform().set_rotation(chain.end->transform().rotation());
    return &point;
  };

  auto& hands = car.Add<gravelon::PlayerAnimation>();
  hands.animator = rider.animator;
  hands.player = &rider.skeleton->entity();
  hands.leftHandObj = grip("LeftGrip", -1, gravelon::IKLimb::LeftHand);
  hands.rightHandObj = grip("RightGrip", 1, gravelon::IKLimb::RightHand);

  auto& animation = car.Add<gravelon::CarAnimation>();
  animation.animator = rider.animator;
  animation.bikerRoot = &rider.skeleton->entity();
  animation.vehicleScript = &controller;
  return rider;
}

}  // namespace content::vehicles
