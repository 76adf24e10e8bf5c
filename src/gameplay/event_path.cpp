/*
 * Rebuilds a challenge's start point and checkpoints from child order, clearing earlier results
 * first so that a second run adds no duplicates.
 */
#include "gameplay/event_path.h"

#include <glm/geometric.hpp>
#include <string>

namespace gravelon {

void AuthorEventPath(EventPath& eventPath) {
  eventPath.checkPoints.clear();
  eventPath.startPoint = nullptr;
  engine::Transform* path = eventPath.path;
  if (!path) return;
  for (int i = 0; i < path->childCount(); ++i) {
    engine::Transform* child = path->GetChild(i);
    if (i == 0) {
      eventPath.startPoint = child;
      child->entity().name = "StartPoint";
    } else {
      child->entity().name = std::to_string(i);
      eventPath.checkPoints.push_back(child);
    }
  }
  engine::Transform* start = eventPath.startPoint;
  if (!start || eventPath.checkPoints.empty()) return;
  // The look target takes the start's own height, so the turn adds no tilt; within 10 m the start
  // keeps its rotation.
  const glm::vec3 first = eventPath.checkPoints.front()->position();
  if (glm::distance(start->position(), first) > 10)
    start->LookAt({first.x, start->position().y, first.z});
}

}  // namespace gravelon
