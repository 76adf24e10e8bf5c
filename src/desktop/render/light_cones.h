#pragma once
// The visible beams of spot lights after dark (a vehicle's headlights): a soft cone along
// each light, added to the picture, brightest near the lamp and where the viewer looks
// through the cone's thickest part, fading with distance and fog. It shows as strongly
// as the scene is dark, so by day it is not drawn at all.
#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "desktop/render/gl.h"

namespace engine {
class Light;
}

namespace desktop {

class LightCones {
 public:
  LightCones() = default;
  LightCones(const LightCones&) = delete;
  LightCones& operator=(const LightCones&) = delete;
  ~LightCones();
  bool Init(std::string* error);

  // Draws the cones of the spot lights among `lights` into the current frame (its depth
  // kept, not written). `darkness` 0 (day, nothing drawn) .. 1 (night); `fogMode` as the
  // lit shader's.
  void Draw(const std::vector<engine::Light*>& lights, const glm::mat4& viewProj,
            const glm::vec3& cameraPos, float darkness, int fogMode);

  // How dark a scene lit by this sun and sky is, 0..1: what the beams' strength follows.
  static float Darkness(const glm::vec3& sunColor, const glm::vec3& ambientSky);

 private:
  gl::Program* ProgramFor(int fogMode);
  std::array<gl::Program, 4> programs_;  // by fog mode
  GLuint vao_ = 0, vbo_ = 0;
  GLsizei vertexCount_ = 0;
};

}  // namespace desktop
