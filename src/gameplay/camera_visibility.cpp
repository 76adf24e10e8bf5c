/*
 * Tests a mesh's bounding box against a camera's view by moving its eight corners into the
 * camera's frame and comparing them with the six sides. VisibleToAnyCamera repeats this for the
 * engine's listed cameras and stops at the first that sees the box.
 */
#include "gameplay/camera_visibility.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/engine.h"
#include "engine/math_functions.h"
#include "engine/transform.h"

namespace gravelon {
namespace {

// Each bit of i picks low or high on one axis: 5 is binary 101, giving high x, low y, high z.
std::array<glm::vec3, 8> Corners(const glm::vec3& lo, const glm::vec3& hi) {
  std::array<glm::vec3, 8> out;
  for (int i = 0; i < 8; ++i)
    out[i] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
  return out;
}

}  // namespace

bool VisibleToCamera(const engine::MeshRenderer& renderer, const engine::Camera& camera) {
  if (!renderer.activeAndEnabled() || !renderer.mesh || renderer.mesh->vertices.empty())
    return false;
  if (!camera.activeAndEnabled()) return false;
  const engine::Transform& body = renderer.transform();
  const engine::Transform& eye = camera.transform();
  // The lower bound of 1 avoids a division by zero when the window has no height.
  const float aspect = static_cast<float>(std::max(1, engine::Display::width)) /
                       static_cast<float>(std::max(1, engine::Display::height));
  // The tangent of half the vertical angle is the view's half height at depth 1: 90 degrees gives
  // 1.
  const float ty = std::tan(camera.fieldOfView * 0.5f * engine::math::kDegToRad);
  const float tx = ty * aspect;

  // The box's corners in the camera's frame (+Z ahead); the box is out of view when all
  // of them are beyond the same side of the view's pyramid.
  std::array<glm::vec3, 8> corners =
      Corners(renderer.mesh->boundsMin(), renderer.mesh->boundsMax());
  for (glm::vec3& c : corners) c = eye.InverseTransformPoint(body.TransformPoint(c));
  // A box around the camera may have no corner in view, so a single corner outside proves nothing.
  auto allOutside = [&](auto outside) {
    return std::all_of(corners.begin(), corners.end(), outside);
  };
  if (allOutside([&](const glm::vec3& c) { return c.z < camera.nearClipPlane; })) return false;
  if (allOutside([&](const glm::vec3& c) { return c.z > camera.farClipPlane; })) return false;
  // The edge widens with depth: with tx 1.78, a corner at z 10 is outside beyond x 17.8.
  if (allOutside([&](const glm::vec3& c) { return c.x > c.z * tx; })) return false;
  if (allOutside([&](const glm::vec3& c) { return -c.x > c.z * tx; })) return false;
  if (allOutside([&](const glm::vec3& c) { return c.y > c.z * ty; })) return false;
  if (allOutside([&](const glm::vec3& c) { return -c.y > c.z * ty; })) return false;
  return true;
}

bool VisibleToAnyCamera(const engine::MeshRenderer& renderer) {
  if (!engine::Engine::exists()) return false;
  for (engine::Camera* camera : engine::Engine::instance().ListedOf<engine::Camera>())
    if (VisibleToCamera(renderer, *camera)) return true;
  return false;
}

}  // namespace gravelon
