#include "gameplay/spoiler_handle.h"

#include "engine/transform.h"

namespace gravelon {

void SpoilerHandle::ACtiveSpoliler(int Current) {
  for (const auto& child : gameObject().children()) engine::Destroy(child.get());
  if (Current < 1 || Current > static_cast<int>(Spoilers.size())) return;
  const engine::Prefab* spoiler = Spoilers[static_cast<std::size_t>(Current) - 1];
  if (!spoiler) return;
  engine::Transform& placed = spoiler->Instantiate(&transform()).transform();
  placed.localPosition = glm::vec3(0.0f);
  placed.localRotation = RotationPivot;
  placed.localScale = ScalePivot;
  placed.Translate(PositionPivot);
}

}  // namespace gravelon
