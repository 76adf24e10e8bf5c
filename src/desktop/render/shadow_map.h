#pragma once
// The sun's shadow maps: one layer of a depth texture array a cascade (shadow_cascades.h),
// drawn from the sun with the casters' depth alone before the scene, then read by the lit
// shader's shadowed variants with the comparison filtered.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <string>
#include <vector>

#include "desktop/render/gl.h"
#include "desktop/render/gpu_cache.h"
#include "desktop/render/shadow_cascades.h"

namespace desktop {

class SunShadowMap {
 public:
  SunShadowMap() = default;
  SunShadowMap(const SunShadowMap&) = delete;
  SunShadowMap& operator=(const SunShadowMap&) = delete;
  ~SunShadowMap();
  bool Init(std::string* error);

  struct Caster {
    const GpuMesh* mesh;
    glm::mat4 model;
    LightBox box;
    bool mirrored;  // its model matrix turns the triangles' winding round
  };
  // Draws the casters into a layer for each of the fit's cascades (the casters too small
  // to show in a cascade's texels left out), then puts the viewport of `width` x `height`
  // back. Returns the number of caster draws.
  int Draw(const SunShadowFit& fit, const std::vector<Caster>& casters, int width, int height);
  // The maps on a texture unit, for the shadowed variants.
  void Bind(GLint unit) const;
  // Frees the maps (a level without shadows keeps no memory for them).
  void Drop();

 private:
  gl::Program program_;
  GLint mvp_ = -1;
  GLuint texture_ = 0, fbo_ = 0;
  int resolution_ = 0, layers_ = 0;
};

}  // namespace desktop
