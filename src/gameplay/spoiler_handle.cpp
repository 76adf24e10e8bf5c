/*
 * Empties the mount, then spawns the chosen template under it and lays the pivot values over the
 * new transform.
 */
#include "gameplay/spoiler_handle.h"

#include "engine/transform.h"

namespace gravelon {

void SpoilerHandle::ACtiveSpoliler(int Current) {
  for (const auto& child : entity().children()) engine::Destroy(child.get());
  // Numbers start at 1, so 3 picks Spoilers[2].
  if (Current < 1 || Current > static_cast<int>(Spoilers.size())) return;
  const engine::Template* spoiler = Spoilers[static_cast<std::size_t>(Current) - 1];
  if (!spoiler) return;
  engine::Transform& placed = spoiler->Spawn(&transform()).transform();
  placed.localPosition = glm::vec3(0.0f);
  placed.localRotation = RotationPivot;
  placed.localScale = ScalePivot;
  placed.Translate(PositionPivot);
}

}  // namespace gravelon
