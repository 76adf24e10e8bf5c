#include "content/vehicles/vehicle_handling_data.h"

#include <algorithm>

namespace content::vehicles {
namespace {

using platform::DriveLayout;
using platform::VehicleHandling;

// A car's chassis box: from just above the road to the roof, the whole body length.
void CarHull(VehicleHandling& h, const VehicleSpec& d, float clearanceShare) {
  const float clearance = d.wheelRadius * clearanceShare;
  h.hullSize = {d.width, d.height - clearance, d.length};
  h.hullCenter = {0, clearance + (d.height - clearance) / 2, 0};
}

// A motorcycle's: a slim box from below the axles to the seat, rider included.
void BikeHull(VehicleHandling& h, const VehicleSpec& d) {
  const float bottom = d.wheelRadius * 0.6f;
  const float top = d.height;
  h.hullSize = {0.42f, top - bottom, d.length * 0.8f};
  h.hullCenter = {0, (top + bottom) / 2, 0};
}

}  // namespace

VehicleHandling HandlingFor(const VehicleSpec& d, int category) {
  VehicleHandling h;
  const float clearance = d.shape == Shape::Suv ? 0.9f : (d.shape == Shape::Coupe ? 0.5f : 0.55f);
  switch (category) {
    case 4:  // classic and family cars
      h.mass = 1450;
      h.drivetrainEfficiency = 0.62f;  // an old automatic loses much on the way
      CarHull(h, d, clearance);
      h.centerOfMass = {0, 0.5f, 0.15f};
      h.drive = DriveLayout::RearWheel;
      h.gears = {12.5f, 8, 5.8f, 4.5f, 3.7f};
      h.brakeGain = 2.0f;
      h.dragArea = 0.75f;
      h.tyreGrip = 1.1f;
      h.springHz = 1.4f;
      break;
    case 5:  // sports cars
      h.mass = 1450;
      CarHull(h, d, clearance);
      h.centerOfMass = {0, 0.42f, 0.05f};
      h.drive = DriveLayout::RearWheel;
      h.gears = {13, 9, 6.6f, 5.2f, 4.3f, 3.6f};
      h.brakeGain = 2.0f;
      h.dragArea = 0.62f;
      h.tyreGrip = 1.3f;
      h.springHz = 1.9f;
      h.antiRoll = 14000;
      h.downforce = 0.9f;
      h.shiftSeconds = 0.15f;
      break;
    case 6:  // SUVs
      h.mass = 2200;
      h.drivetrainEfficiency = 0.75f;
      CarHull(h, d, clearance);
      // High, as an SUV's is, but not so high that its tyres could roll it: half its
      // track over this height (its static stability factor) is about 1.25 g. The
      // all-terrain tyres hold a little less and lose grip as the outer ones take the
      // turn's load, so even the grippiest preset's limit (its tyres' grip less what
      // that load costs) stays under it; the stiffer springs and anti-roll bars keep the
      // body from leaning the centre of mass out over the outer wheels.
      h.centerOfMass = {0, 0.65f, 0.1f};
      h.drive = DriveLayout::AllWheel;
      h.gears = {14, 9, 6.5f, 5, 4, 3.4f};
      h.brakeGain = 3.2f;
      h.dragArea = 1.0f;
      h.tyreGrip = 1.0f;
      h.loadSensitivity = 0.2f;
      h.springHz = 1.7f;
      h.antiRoll = 32000;
      h.maxSteerAngle = 32;
      break;
    case 0:  // scooters
      h.mass = 190;
      BikeHull(h, d);
      h.centerOfMass = {0, 0.55f, -0.05f};
      // A small engine through a belt: most of the nominal torque never reaches the road.
      h.gears = {5, 3.8f, 3};
      h.drivetrainEfficiency = 0.25f;
      h.brakeGain = 0.39f;
      h.dragArea = 0.5f;
      h.tyreGrip = 1.3f;
      h.maxLean = 42;
      h.wheelieTorque = 0.5f;
      break;
    case 1:  // dirt bikes
      h.mass = 170;
      BikeHull(h, d);
      h.centerOfMass = {0, 0.62f, 0};
      h.gears = {15, 11, 8.5f, 7, 6};
      h.brakeGain = 0.46f;
      h.dragArea = 0.3f;
      h.tyreGrip = 1.3f;
      h.maxLean = 45;
      h.drivetrainEfficiency = 0.28f;
      break;
    case 2:  // choppers
      h.mass = 320;
      BikeHull(h, d);
      // Low and long: no stoppie, hardly a wheelie, and a shallow lean limit.
      h.centerOfMass = {0, 0.5f, -0.1f};
      h.gears = {11, 8, 6.3f, 5.2f, 4.5f};
      h.brakeGain = 0.455f;
      h.dragArea = 0.35f;
      h.tyreGrip = 1.25f;
      h.maxLean = 31;
      h.canStoppie = false;
      h.wheelieTorque = 0.3f;
      h.caster = 32;
      h.drivetrainEfficiency = 0.28f;
      break;
    default:  // sport bikes
      h.mass = 210;
      BikeHull(h, d);
      h.centerOfMass = {0, 0.62f, 0.05f};
      h.gears = {14, 10.5f, 8.3f, 7, 6, 5.3f};
      h.brakeGain = 0.285f;
      h.dragArea = 0.18f;
      h.tyreGrip = 1.4f;
      h.maxLean = 50;
      h.shiftSeconds = 0.1f;
      h.drivetrainEfficiency = 0.3f;
      break;
  }
  const bool bike = d.type() == platform::VehicleType::Motorcycle;
  if (bike) {
    h.antiRoll = 0;
    h.downforce = 0;
    h.frontBrakeShare = 0.7f;
    h.springHz = 2.2f;
    h.dampingRatio = 0.7f;
    h.handbrakeForce = 1200;
    h.maxSteerAngle = 30;
    h.maxReverseSpeed = 5;
  }
  return h;
}

}  // namespace content::vehicles
