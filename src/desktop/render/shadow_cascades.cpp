#include "desktop/render/shadow_cascades.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace desktop {
namespace {

// The cascade's transforms from its square and depth span.
void Finish(ShadowCascade& c, const glm::mat3& toLight) {
  const float depth = c.zFar - c.zNear;
  c.scale = glm::vec3(0.5f / c.radius, 0.5f / c.radius, 1 / depth);
  c.offset =
      glm::vec3(0.5f - c.centre.x * c.scale.x, 0.5f - c.centre.y * c.scale.y, -c.zNear / depth);
  // Clip space is the map's 0..1 stretched to -1..1.
  glm::mat4 toClip(1.0f);
  toClip[0][0] = 2 * c.scale.x;
  toClip[1][1] = 2 * c.scale.y;
  toClip[2][2] = 2 * c.scale.z;
  toClip[3] = glm::vec4(2.0f * c.offset - 1.0f, 1.0f);
  c.viewProj = toClip * glm::mat4(toLight);
}

}  // namespace

glm::mat3 LightRotation(const glm::vec3& sunForward) {
  const glm::vec3 z = glm::normalize(sunForward);
  const glm::vec3 up = std::abs(z.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::vec3 x = glm::normalize(glm::cross(up, z));
  const glm::vec3 y = glm::cross(z, x);
  return glm::transpose(glm::mat3(x, y, z));
}

std::array<float, kMaxShadowCascades> CascadeSplits(int count, float nearClip, float distance) {
  // Mostly logarithmic: even steps would give the nearest cascade metres the camera's
  // own car does not fill.
  constexpr float kLog = 0.7f;
  std::array<float, kMaxShadowCascades> splits{};
  count = std::clamp(count, 1, kMaxShadowCascades);
  const float n = std::max(nearClip, 0.01f), d = std::max(distance, n * 2);
  for (int i = 1; i <= count; ++i) {
    const float t = static_cast<float>(i) / count;
    splits[static_cast<std::size_t>(i - 1)] =
        kLog * n * std::pow(d / n, t) + (1 - kLog) * (n + (d - n) * t);
  }
  splits[static_cast<std::size_t>(count - 1)] = d;
  return splits;
}

float ShadowReach(float distance, float farthestVisible) {
  float reach = distance;
  for (int i = 0; i < 3 && reach * 0.5f >= farthestVisible; ++i) reach *= 0.5f;
  return reach;
}

SunShadowFit FitSunShadow(const ShadowView& view, const glm::vec3& sunForward, int count,
                          int resolution, float distance) {
  SunShadowFit fit;
  if (count <= 0 || resolution <= 16 || distance <= view.nearClip) return fit;
  fit.count = std::min(count, kMaxShadowCascades);
  fit.toLight = LightRotation(sunForward);
  fit.resolution = resolution;
  fit.distance = distance;
  const auto splits = CascadeSplits(fit.count, view.nearClip, distance);
  const glm::vec3 forward = glm::normalize(view.forward);
  // The slice's corners lie k times their depth off the axis.
  const float tanX = view.tanHalfFovY * view.aspect;
  const float k2 = view.tanHalfFovY * view.tanHalfFovY + tanX * tanX;
  float n = view.nearClip;
  for (int i = 0; i < fit.count; ++i) {
    ShadowCascade& c = fit.cascades[static_cast<std::size_t>(i)];
    const float f = splits[static_cast<std::size_t>(i)];
    c.splitFar = f;
    // The smallest sphere round the slice from depth n to f has its centre on the axis,
    // as far from the near corners as from the far ones (no farther than f).
    const float along = std::min((f + n) * (1 + k2) * 0.5f, f);
    const float sphere = std::sqrt((f - along) * (f - along) + k2 * f * f);
    // A margin of a few texels for the snapping and the filter's taps.
    c.radius = sphere / (1 - 8.0f / static_cast<float>(resolution));
    c.texel = 2 * c.radius / static_cast<float>(resolution);
    glm::vec3 centre = fit.toLight * (view.position + forward * along);
    centre.x = std::floor(centre.x / c.texel + 0.5f) * c.texel;
    centre.y = std::floor(centre.y / c.texel + 0.5f) * c.texel;
    c.centre = centre;
    c.zNear = centre.z - c.radius;
    c.zFar = centre.z + c.radius;
    // The slice lies in the cone round the view's axis through its corners; each axis
    // across the rays meets the cone from depth n to f at most this far either way.
    for (int a = 0; a < 2; ++a) {
      const glm::vec3 axis = glm::transpose(fit.toLight)[a];
      const float facing = glm::dot(axis, forward);
      const float off = std::sqrt(std::max(0.0f, 1 - facing * facing) * k2);
      const float at = glm::dot(axis, view.position);
      const float lo = at + std::min(n * (facing - off), f * (facing - off));
      const float hi = at + std::max(n * (facing + off), f * (facing + off));
      // A few texels more for the taps and the lookup's step off the surface.
      c.reachMin[a] = std::max(lo - 4 * c.texel, centre[a] - c.radius);
      c.reachMax[a] = std::min(hi + 4 * c.texel, centre[a] + c.radius);
    }
    Finish(c, fit.toLight);
    n = f;
  }
  return fit;
}

LightBox ToLight(const glm::mat3& toLight, const glm::vec3& boundsMin, const glm::vec3& boundsMax) {
  const glm::vec3 c = toLight * ((boundsMin + boundsMax) * 0.5f);
  const glm::vec3 e = (boundsMax - boundsMin) * 0.5f;
  // Each light-space axis (a row of the rotation) meets the box's half extents by size.
  const glm::mat3 rows = glm::transpose(toLight);
  const glm::vec3 r{glm::dot(glm::abs(rows[0]), e), glm::dot(glm::abs(rows[1]), e),
                    glm::dot(glm::abs(rows[2]), e)};
  return {c - r, c + r};
}

bool Covers(const ShadowCascade& cascade, const LightBox& caster) {
  return caster.max.x >= cascade.reachMin.x && caster.min.x <= cascade.reachMax.x &&
         caster.max.y >= cascade.reachMin.y && caster.min.y <= cascade.reachMax.y &&
         caster.min.z <= cascade.zFar;
}

}  // namespace desktop
