#pragma once
// A challenge's layout, on its start zone: where the vehicle starts, the checkpoints in
// driving order under `path`, and the extra objects under `zone` (the explosion trial's
// targets). `eventReward` beside it gives the time limit and the reward.
#include <cstdint>
#include <vector>

#include "engine/color.h"
#include "engine/object.h"
#include "engine/transform.h"

namespace gravelon {

class EventPath : public engine::Component {
 public:
  engine::Transform* startPoint = nullptr;
  engine::Transform* path = nullptr;  // shown during time and parkour trials
  engine::Transform* zone = nullptr;  // shown during parkour and explosion trials
  std::vector<engine::Transform*> checkPoints;
  engine::Color pathColor{1, 0.5f, 0, 1};
};

class eventReward : public engine::Component {
 public:
  float time = 1;  // s, the time limit of a time or explosion trial
  std::int32_t rewardScore = 2500;
};

// Lays a path out from the children of `eventPath.path`, in order: the first becomes
// the start point, named "StartPoint"; every later one is named by its position (1, 2,
// ...) and becomes a checkpoint. A start point more than 10 m from the first checkpoint
// is turned to face it horizontally. Run once when the level is built.
void AuthorEventPath(EventPath& eventPath);

}  // namespace gravelon
