#pragma once
// Draws every particle emitter's particles (tyre smoke, exhaust flames) as soft,
// camera-facing quads: the quads are built on the CPU each frame into one streamed
// buffer, the blended ones far to near, and drawn in one call per blend mode (blended,
// then additive), over the scene and under its depth.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "desktop/render/gl.h"

namespace desktop {

class ParticleRenderer {
 public:
  ParticleRenderer() = default;
  ParticleRenderer(const ParticleRenderer&) = delete;
  ParticleRenderer& operator=(const ParticleRenderer&) = delete;
  ~ParticleRenderer();
  bool Init(std::string* error);
  // The emitters the engine lists as active; `view` gives the camera's right and up.
  void Draw(const glm::mat4& view, const glm::mat4& viewProj, const glm::vec3& cameraPos);
  int drawCalls() const { return drawCalls_; }

 private:
  struct Vertex {
    float x, y, z;     // world, m
    float u, v;        // -1..1 across the quad
    float r, g, b, a;  // a: opacity now
    float glow;        // 0 smoke, 1 flame
  };
  gl::Program program_;
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<Vertex> vertices_;
  int drawCalls_ = 0;
};

}  // namespace desktop
