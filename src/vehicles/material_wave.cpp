#include "vehicles/material_wave.h"

#include "engine/render/renderer.h"

namespace gravelon {

void MaterialWave::OnCreated() {
  auto* renderer = Get<engine::MeshRenderer>();
  thisMat = renderer ? renderer->material() : nullptr;
  if (thisMat) thisMat->SetFloat("_ZOffset", 0.02f);
}

void MaterialWave::OnFrame() {
  if (!thisMat || !vehicle) return;
  // Whole km/h, then whole steps of five: 4.9 gives 0, 23 gives 4.
  const int sway = static_cast<int>(vehicle->speed) / 5;
  thisMat->SetFloat("_PlantSwaySpeed", static_cast<float>(sway));
}

}  // namespace gravelon
