#pragma once
// Builds a vehicle template procedurally from a short description: body panels, glass,
// trim, lights, plate, wheels, shadow and neon projectors, police lights, horn, rider,
// the VehicleController with its values and the VehicleProperties record with its
// parts. Shared materials and meshes are made once per template, so every copy of a
// template shares them until it paints its own copies.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "engine/object.h"
#include "engine/render/renderer.h"
#include "engine/template.h"
#include "platform/vehicle/vehicle_type.h"

namespace content::vehicles {

enum class Shape { Sedan, Coupe, Suv, Scooter, Offroad, Chopper, Sportbike };

struct VehicleSpec {
  std::string id;
  std::string name;
  int price = 0;
  Shape shape = Shape::Sedan;

  // Controller values: N·m, N·m, km/h.
  float torque = 250, brakeTorque = 2000, maxSpeed = 180;
  // Template choices, the defaults of their keys.
  int engineType = 1, engineSound = 0, horn = 1, wheel = 0;
  bool haveRim = true;
  bool neon = true;
  bool glass = true;
  bool rimPaint = true;

  // Size: body length and width, wheel radius, suspension travel (metres).
  float length = 4.4f, width = 1.8f, height = 1.4f;
  float wheelRadius = 0.34f, suspension = 0.2f;

  platform::VehicleType type() const {
    return shape == Shape::Sedan || shape == Shape::Coupe || shape == Shape::Suv
               ? platform::VehicleType::Car
               : platform::VehicleType::Motorcycle;
  }
};

// Fills `root` as the vehicle `design` describes; `self` is the template being built.
void BuildVehicle(engine::Entity& root, const VehicleSpec& design, const engine::Template& self);

// The contact shadow every vehicle has, whatever the quality level and the shadows
// setting (which shows or hides the larger projected shadow): a soft dark ellipse on the
// ground under it, child "ContactShadow", sharing one material across all vehicles.
engine::Projector& AddContactShadow(engine::Entity& root, glm::vec2 footprint);

}  // namespace content::vehicles
