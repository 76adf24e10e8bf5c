#include "gameplay/rotate_around.h"

#include <glm/geometric.hpp>

#include "engine/render/renderer.h"
#include "engine/transform.h"

namespace gravelon {
namespace {
constexpr float kTurnBeyond = 10;  // m
}

void RotateAround::Start() {
  if (engine::Camera* camera = engine::Camera::main()) target = &camera->gameObject();
}

void RotateAround::Update() {
  if (!target) Start();  // the camera may come after this object
  engine::GameObject* camera = target.get();
  if (!camera) return;
  const glm::vec3 at = camera->transform().position();
  const glm::vec3 here = transform().position();
  if (glm::distance(at, here) <= kTurnBeyond) return;
  transform().LookAt({at.x, here.y, at.z});
}

}  // namespace gravelon
