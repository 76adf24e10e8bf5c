#pragma once
// The mount of a vehicle's rear spoiler: shows one of its spoiler templates, or none.
// The mount owns its children: choosing a spoiler replaces whatever hangs there.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/object.h"
#include "engine/template.h"

namespace gravelon {

class SpoilerHandle : public engine::Component {
 public:
  std::vector<const engine::Template*> Spoilers;  // templates outlive the mount
  glm::vec3 PositionPivot{0.0f};                  // m, along the spoiler's own axes
  glm::vec3 ScalePivot{1.0f};
  glm::quat RotationPivot{1, 0, 0, 0};

  // 1..Spoilers.size() shows that spoiler; 0 (or any other number) leaves the mount empty.
  void ACtiveSpoliler(int Current);
};

}  // namespace gravelon
