#pragma once
// Spins its object at a steady rate about its own axes: pickups, score-box crates, fans.
#include <glm/vec3.hpp>

#include "engine/object.h"

namespace gravelon {

class objectRotate : public engine::Component {
 public:
  float speed = 1;
  glm::vec3 axle{0.0f};  // degrees per second at speed 1, local X, Y, Z

  void OnFrame() override;
};

}  // namespace gravelon
