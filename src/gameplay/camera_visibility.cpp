#include "gameplay/camera_visibility.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/engine.h"
#include "engine/transform.h"

namespace gravelon {

bool VisibleToAnyCamera(const engine::MeshRenderer& renderer) {
  if (!renderer.isActiveAndEnabled() || !engine::Engine::exists()) return false;
  const engine::Transform& t = renderer.transform();
  glm::vec3 centre = t.position();
  float radius = 0.5f;
  if (renderer.mesh) {
    const glm::vec3 lo = renderer.mesh->boundsMin(), hi = renderer.mesh->boundsMax();
    centre = t.TransformPoint((lo + hi) * 0.5f);
    const glm::vec3 scale = glm::abs(t.lossyScale());
    radius = glm::length(hi - lo) * 0.5f * std::max({scale.x, scale.y, scale.z});
  }
  const float aspect = engine::Screen::height > 0 ? static_cast<float>(engine::Screen::width) /
                                                        static_cast<float>(engine::Screen::height)
                                                  : 16.0f / 9.0f;
  for (auto* camera : engine::Engine::instance().ListedOf<engine::Camera>()) {
    const engine::Transform& c = camera->transform();
    const glm::vec3 local = c.InverseTransformPoint(centre);
    if (local.z + radius < camera->nearClipPlane || local.z - radius > camera->farClipPlane)
      continue;
    // Against the four side planes of the view, each widened by the sphere's radius.
    const float halfV = glm::radians(camera->fieldOfView) * 0.5f;
    const float halfH = std::atan(std::tan(halfV) * aspect);
    auto inside = [&](float across, float half) {
      return std::abs(across) * std::cos(half) - local.z * std::sin(half) <= radius;
    };
    if (inside(local.x, halfH) && inside(local.y, halfV)) return true;
  }
  return false;
}

}  // namespace gravelon
