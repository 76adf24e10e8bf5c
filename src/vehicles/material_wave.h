#pragma once
// Clothing ripples faster as its vehicle goes faster: the clothing shader's sway speed
// steps up every 5 km/h. Sits on the clothing piece's renderer.
#include "engine/material.h"
#include "engine/object.h"
#include "platform/vehicle/vehicle_controller.h"

namespace gravelon {

class MaterialWave : public engine::Component {
 public:
  engine::Handle<platform::VehicleController> vehicle;

  void OnCreated() override;
  void OnFrame() override;

 private:
  engine::Material* thisMat = nullptr;  // the renderer's own copy
};

}  // namespace gravelon
