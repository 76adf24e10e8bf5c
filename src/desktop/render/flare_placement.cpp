#include "desktop/render/flare_placement.h"

#include <algorithm>
#include <cmath>
#include <glm/vec4.hpp>

namespace desktop {

FlarePlacement PlaceFlare(const glm::mat4& viewProj, const glm::vec3& lightForward) {
  FlarePlacement out;
  // The source is infinitely far away, against the light's direction: w = 0.
  const glm::vec4 clip = viewProj * glm::vec4(-lightForward, 0.0f);
  if (clip.w <= 1e-4f) return out;  // behind the camera
  out.ndc = glm::vec2(clip) / clip.w;
  const float border = std::max(std::abs(out.ndc.x), std::abs(out.ndc.y));
  if (border >= 1.0f) return out;
  out.inView = true;
  out.edgeFade = std::clamp((1.0f - border) / 0.25f, 0.0f, 1.0f);
  return out;
}

}  // namespace desktop
