/*
 * Finds the main camera's entity through a handle and, on each frame beyond the distance limit,
 * aims the object at a point level with itself.
 */
#include "gameplay/rotate_around.h"

#include <glm/geometric.hpp>

#include "engine/render/renderer.h"
#include "engine/transform.h"

namespace gravelon {
namespace {
constexpr float kTurnBeyond = 10;  // m
}

void RotateAround::OnFirstFrame() {
  if (engine::Camera* camera = engine::Camera::main()) target = &camera->entity();
}

void RotateAround::OnFrame() {
  if (!target) OnFirstFrame();  // the camera may come after this object
  engine::Entity* camera = target.get();
  if (!camera) return;
  const glm::vec3 at = camera->transform().position();
  const glm::vec3 here = transform().position();
  if (glm::distance(at, here) <= kTurnBeyond) return;
  // Taking the look-at point at the object's own height keeps it from tilting.
  transform().LookAt({at.x, here.y, at.z});
}

}  // namespace gravelon
