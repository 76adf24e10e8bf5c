#include "gameplay/destroy_far_object.h"

#include <glm/geometric.hpp>

#include "engine/transform.h"
#include "gameplay/camera_visibility.h"

namespace gravelon {

void DestroyFarObject::Update() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const float distance = glm::distance(transform().position(), camera->transform().position());
  if (distance <= clearDistance) return;
  if (myBody && VisibleToAnyCamera(*myBody)) return;
  engine::Destroy(myRoot ? myRoot.get() : &gameObject());
}

void DestroyFarObject::OnDestroy() {
  if (human && onHumanDestroyed) onHumanDestroyed();
}

}  // namespace gravelon
