#pragma once
// How a vehicle's body and running gear behave on the road: the numbers the driver
// needs beyond the controller's own (torque, brakes, top speed). The catalogue fills
// one per class; the defaults are a plain family car. SI units: kg, metres, seconds,
// newtons; angles in degrees.
#include <glm/vec3.hpp>
#include <vector>

namespace platform {

enum class DriveLayout { RearWheel, FrontWheel, AllWheel };

struct VehicleHandling {
  float mass = 1300;
  // In the vehicle root's local space; low, to keep the body on its wheels.
  glm::vec3 centerOfMass{0, 0.45f, 0};
  // The chassis box the body collides with (root local space). Wheel rays start
  // inside it, so it must reach down past the wheels' chassis points.
  glm::vec3 hullCenter{0, 0.8f, 0};
  glm::vec3 hullSize{1.8f, 1.0f, 4.4f};

  DriveLayout drive = DriveLayout::RearWheel;
  // Forward gear ratios including the final drive; the top gear is stretched so the
  // top speed falls just below the red line.
  std::vector<float> gears{13.0f, 8.6f, 6.2f, 4.8f, 3.9f};
  float reverseRatio = 12.0f;
  float maxReverseSpeed = 25;  // km/h
  float shiftSeconds = 0.25f;  // no drive while the clutch is out
  float drivetrainEfficiency = 0.85f;
  // The controller's brake torque is for the whole vehicle; this share goes to the front.
  float frontBrakeShare = 0.6f;
  // Maps the catalogue's brake torque to the vehicle's brakes (1: as written).
  float brakeGain = 1;
  float handbrakeForce = 6000;  // N on the rear axle

  // Tyres: peak friction on the reference ground (friction 0.6) and the slip angle
  // stiffness of the curve (higher peaks at a smaller angle).
  float tyreGrip = 1.15f;
  float slidingGrip = 0.75f;  // share of the peak left to a locked or spinning tyre
  float corneringStiffness = 14;
  // How much the tyres' friction falls as their load rises past their share at rest (and
  // rises as it falls), per share of that load: 0 holds it constant. A tall, soft
  // tyre's is high, and a turn's load on the outer tyres then buys less grip than the
  // inner ones lose, so a heavy body slides before it would roll over.
  float loadSensitivity = 0;
  float rollingResistance = 0.012f;  // share of the weight
  float dragArea = 0.7f;             // Cd·A, m²
  float downforce = 0.4f;            // N per (m/s)²

  // Suspension: bounce frequency of each corner and its damping ratio.
  float springHz = 1.6f;
  float dampingRatio = 0.45f;
  float antiRoll = 9000;  // N per metre of difference across an axle

  float maxSteerAngle = 35;
  float steerSpeed = 3;  // full lock changes per second

  // Motorcycles.
  float maxLean = 45;  // the rider's limit
  float caster = 25;
  bool canStoppie = true;
  float wheelieTorque = 1;  // share of the rider's pull; 0: no wheelie
};

}  // namespace platform
