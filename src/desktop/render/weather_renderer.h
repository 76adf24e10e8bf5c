#pragma once
// Draws falling rain (streaks) and snow (flakes) around the camera in one call per
// effect. The drops are placed by the vertex shader from their index and the time, in a
// box that wraps around the camera, so nothing is uploaded per frame.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "desktop/render/gl.h"

namespace engine {
class WeatherParticles;
}

namespace desktop {

class WeatherRenderer {
 public:
  WeatherRenderer() = default;
  ~WeatherRenderer();
  bool Init(std::string* error);
  // Blended over the scene; the depth test keeps drops behind walls hidden.
  void Draw(const std::vector<engine::WeatherParticles*>& effects, const glm::mat4& viewProj,
            const glm::vec3& cameraPos, float seconds);

 private:
  gl::Program program_;
  GLuint vao_ = 0;
};

}  // namespace desktop
