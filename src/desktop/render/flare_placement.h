#pragma once
// Where the sun's lens flare goes: the light's source projected onto the screen. Kept
// apart from the drawing so it is checked without a window.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace desktop {

// Where a light that shines along `lightForward` has its source on screen.
struct FlarePlacement {
  bool inView = false;
  glm::vec2 ndc{0.0f};  // -1..1 across and up the viewport
  float edgeFade = 0;   // 1 well inside the view, falling to 0 at its border
};
FlarePlacement PlaceFlare(const glm::mat4& viewProj, const glm::vec3& lightForward);

}  // namespace desktop
