#pragma once
// The lens flare of the scene's sun: a glow where the sun stands on screen and a row of
// faint ghosts along the line from it through the middle of the view, as a camera lens
// makes them. Drawn additively over the scene, before the grading. The flare fades in
// and out over a few frames as the sun comes into view or goes behind something (a ray
// from the camera toward the sun), and towards the edges of the screen.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "desktop/render/flare_placement.h"
#include "desktop/render/gl.h"
#include "engine/color.h"

namespace desktop {

class FlarePass {
 public:
  FlarePass() = default;
  FlarePass(const FlarePass&) = delete;
  FlarePass& operator=(const FlarePass&) = delete;
  ~FlarePass();
  bool Init(std::string* error);

  // `occluded`: something stands between the camera and the sun this frame; `seconds`:
  // the real time since the last frame, for the fade.
  void Draw(const glm::mat4& viewProj, const glm::vec3& lightForward, engine::Color tint,
            float brightness, bool occluded, float seconds, int width, int height);

 private:
  gl::Program program_;
  GLint center_ = -1, size_ = -1, tint_ = -1, kind_ = -1, aspect_ = -1;
  GLuint vao_ = 0;
  float visibility_ = 0;
};

}  // namespace desktop
