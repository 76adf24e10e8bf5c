#include "gameplay/destroy_far_object.h"

#include <glm/geometric.hpp>

#include "engine/transform.h"
#include "gameplay/camera_visibility.h"
#include "gameplay/create_ai.h"

namespace gravelon {

void DestroyFarObject::OnFrame() {
  const engine::Camera* camera = engine::Camera::main();
  if (destroyed_ || !camera) return;
  if (glm::distance(transform().position(), camera->transform().position()) <= clearDistance)
    return;
  if (myBody && VisibleToAnyCamera(*myBody)) return;
  destroyed_ = true;
  // Lowered here, by the far rule only: a scene unload destroys pedestrians too, and
  // their spawner may be gone by then.
  if (human && spawner && spawner->currentHumans > 0) --spawner->currentHumans;
  engine::Destroy(myRoot ? myRoot.get() : &entity());
}

}  // namespace gravelon
