#pragma once
// The wheel catalogue: wheel models a car with changeable rims can wear. Each model's
// rim parts use a material named "RimMaterial", which the vehicle swaps for its own
// rim paint. Models are built at tyre radius kWheelStyleRadius, axle along X.
#include <memory>
#include <vector>

#include "engine/material.h"
#include "platform/vehicle/vehicle_controller.h"

namespace content::vehicles {

inline constexpr float kWheelStyleRadius = 0.35f;

// Steel, Five Spoke, Mesh, Turbine, Deep Dish.
const std::vector<platform::WheelStyle>& WheelStyles();

std::shared_ptr<engine::Material> TyreMaterial();
std::shared_ptr<engine::Material> ChromeMaterial();
// A paint material for rims and bodies ("VehiclePaint" shader, default paint set).
std::shared_ptr<engine::Material> PaintMaterial(const std::string& name);

}  // namespace content::vehicles
