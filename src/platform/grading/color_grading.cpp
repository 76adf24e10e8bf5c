/*
 * Hands the lookup table and its clamped strength to the entity's camera, with strength 0 when the
 * table is null, and clears both on deactivation.
 */
#include "platform/grading/color_grading.h"

#include <algorithm>

#include "engine/render/renderer.h"

namespace platform {

void ColorGrading::OnLateFrame() {
  auto* camera = Get<engine::Camera>();
  if (!camera) return;
  camera->colorLookup = lookupTable;
  camera->colorLookupAmount = lookupTable ? std::clamp(intensity, 0.0f, 1.0f) : 0.0f;
}

void ColorGrading::OnDeactivated() {
  auto* camera = Get<engine::Camera>();
  if (!camera) return;
  camera->colorLookup.reset();
  camera->colorLookupAmount = 0;
}

}  // namespace platform
