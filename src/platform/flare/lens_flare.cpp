/*
 * Copies the holder's tint and strength to its entity's light late in each frame, clamping
 * negative strength to 0, and zeroes the strength on deactivation.
 */
#include "platform/flare/lens_flare.h"

#include <algorithm>

#include "engine/render/renderer.h"

namespace platform {

void LensFlareHolder::OnLateFrame() {
  auto* light = Get<engine::Light>();
  if (!light) return;
  light->flareColor = flare.color;
  light->flareBrightness = std::max(flare.brightness, 0.0f);
}

void LensFlareHolder::OnDeactivated() {
  if (auto* light = Get<engine::Light>()) light->flareBrightness = 0;
}

}  // namespace platform
