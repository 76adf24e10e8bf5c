#include "desktop/render/shadow_map.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

namespace desktop {
namespace {

const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPos, 1.0); }
)";
const char* kDepthFs = R"(#version 330 core
void main() {}
)";

// A slanted surface's depth changes across a texel: pushed back by its slope (and a few
// steps of the depth format), it does not shade itself in stripes.
constexpr float kSlopeBias = 1.5f, kConstantBias = 4.0f;
// A caster narrower than this many texels of a cascade would not show in it.
constexpr float kSmallestTexels = 1.5f;

}  // namespace

SunShadowMap::~SunShadowMap() { Drop(); }

bool SunShadowMap::Init(std::string* error) {
  if (!program_.Build(kDepthVs, kDepthFs, error)) return false;
  mvp_ = program_["uMvp"];
  return true;
}

void SunShadowMap::Drop() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
  fbo_ = texture_ = 0;
  resolution_ = layers_ = 0;
}

int SunShadowMap::Draw(const SunShadowFit& fit, const std::vector<Caster>& casters, int width,
                       int height) {
  if (fit.count <= 0) return 0;
  const int resolution = fit.resolution;
  if (resolution != resolution_ || fit.count != layers_) {
    Drop();
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    // Sixteen bits: a cascade spans at most a few hundred metres of depth, and half the
    // memory to write and read counts under software rendering.
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_DEPTH_COMPONENT16, resolution, resolution, fit.count, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
    glGenFramebuffers(1, &fbo_);
    resolution_ = resolution;
    layers_ = fit.count;
  }
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glDrawBuffer(GL_NONE);  // depth alone
  glReadBuffer(GL_NONE);
  glViewport(0, 0, resolution, resolution);
  program_.Use();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Casters between the sun and a cascade's span are flattened onto its near end.
  glEnable(GL_DEPTH_CLAMP);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(kSlopeBias, kConstantBias);
  glCullFace(GL_BACK);
  int draws = 0;
  for (int i = 0; i < fit.count; ++i) {
    const ShadowCascade& c = fit.cascades[static_cast<std::size_t>(i)];
    glFramebufferTextureLayer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, texture_, 0, i);
    glClear(GL_DEPTH_BUFFER_BIT);
    const float smallest = c.texel * kSmallestTexels;
    for (const Caster& k : casters) {
      const glm::vec3 size = k.box.max - k.box.min;
      if (std::max(size.x, size.y) < smallest || !Covers(c, k.box)) continue;
      // As in the view: meshes whose triangles all turn one way draw only the faces
      // towards the sun (a tower's roof, not its floor too), the rest both sides. Seen
      // along the rays a face towards the sun turns as one towards the camera does.
      if (k.mesh->winding != 0) {
        glEnable(GL_CULL_FACE);
        glFrontFace((k.mesh->winding > 0) == k.mirrored ? GL_CCW : GL_CW);
      } else {
        glDisable(GL_CULL_FACE);
      }
      const glm::mat4 mvp = c.viewProj * k.model;
      glUniformMatrix4fv(mvp_, 1, GL_FALSE, glm::value_ptr(mvp));
      glBindVertexArray(k.mesh->vao);
      glDrawElements(GL_TRIANGLES, k.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
      ++draws;
    }
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_DEPTH_CLAMP);
  glDisable(GL_CULL_FACE);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glViewport(0, 0, width, height);
  return draws;
}

void SunShadowMap::Bind(GLint unit) const {
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindSampler(static_cast<GLuint>(unit), 0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace desktop
