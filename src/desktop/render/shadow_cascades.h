#pragma once
// Where the sun's shadow maps lie. The view is cut by depth into slices, one a cascade,
// near ones small and fine; each map is a square across the sun's rays around its
// slice's bounding sphere. The sphere's size does not change as the camera turns, and its
// centre is moved only by whole texels of the map, so the shadows' edges keep still while
// the camera moves. A map spans the sphere's depth along the rays; casters nearer the sun
// are drawn at its near end (depth clamping), so a tower far up the rays still casts.
#include <array>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace desktop {

constexpr int kMaxShadowCascades = 3;

// The camera the cascades follow.
struct ShadowView {
  glm::vec3 position{0.0f}, forward{0, 0, 1};
  float tanHalfFovY = 0.577f, aspect = 1, nearClip = 0.3f;
};

struct ShadowCascade {
  float splitFar = 0;         // view depth (m) up to which this cascade shadows
  float radius = 0;           // half the map's side (m)
  float texel = 0;            // metres a texel spans
  glm::vec3 centre{0.0f};     // in light space: x, y across the rays, z along them
  float zNear = 0, zFar = 0;  // light-space depths the map spans
  // Across the rays, what of the square the view's slice can reach: only what stands
  // over it can shade a point in view.
  glm::vec2 reachMin{0.0f}, reachMax{0.0f};
  // From light-space position to the map: x, y in 0..1 and depth in 0..1.
  glm::vec3 scale{0.0f}, offset{0.0f};
  glm::mat4 viewProj{1.0f};  // world to the map's clip space
};

struct SunShadowFit {
  glm::mat3 toLight{1.0f};  // world to light space (a rotation)
  int count = 0;
  int resolution = 0;  // texels a side of each map
  float distance = 0;  // view depth where the shadows end
  std::array<ShadowCascade, kMaxShadowCascades> cascades{};
};

// The world-to-light rotation for rays along `sunForward` (from the sun into the scene).
glm::mat3 LightRotation(const glm::vec3& sunForward);

// View depths where each of `count` cascades ends, out to `distance`: between even and
// logarithmic steps, so the nearest cascade keeps most of the detail.
std::array<float, kMaxShadowCascades> CascadeSplits(int count, float nearClip, float distance);

// The distance shadows need to reach: `distance`, halved up to three times while what is
// in view ends nearer (`farthestVisible`, view depth), so a small room gets finer maps.
// It changes only in those steps, so that shadows do not creep as the view turns.
float ShadowReach(float distance, float farthestVisible);

// The cascades for the view, snapped to whole texels of maps `resolution` texels a side,
// with their map transforms.
SunShadowFit FitSunShadow(const ShadowView& view, const glm::vec3& sunForward, int count,
                          int resolution, float distance);

// A box in light space.
struct LightBox {
  glm::vec3 min{0.0f}, max{0.0f};
};
LightBox ToLight(const glm::mat3& toLight, const glm::vec3& boundsMin, const glm::vec3& boundsMax);

// Whether a caster with these light-space bounds can shade part of the view's slice in
// the cascade: it stands over the part of the square the slice reaches and not wholly
// beyond the map's far end.
bool Covers(const ShadowCascade& cascade, const LightBox& caster);

}  // namespace desktop
