/*
 * Draws the particles of all listed emitters as camera-facing quads, rebuilt on the CPU each
 * frame. Draw sorts them into a blended and an additive group, writes both into one vertex list in
 * that order, and issues at most one draw call per group. A glow value on each vertex tells the
 * shared shader which look to give it. Init must have run first, as it makes the program, the
 * buffer and the vertex layout Draw relies on.
 */
#include "desktop/render/particle_renderer.h"

#include <algorithm>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/engine.h"
#include "engine/particles/particle_emitter.h"
#include "engine/render/renderer.h"

namespace desktop {
namespace {

// Corners arrive already in world space, so no model matrix is needed. aCorner runs from -1 to 1
// across the quad, which makes a length of 1 the circle just inside its edges, where the fragment
// shader cuts off.
const char* kVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aGlow;
uniform mat4 uViewProj;
out vec2 vCorner;
out vec4 vColor;
out float vGlow;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  vGlow = aGlow;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Smoke is a soft, lumpy disc lit by the scene's ambient light; a flame a hot core.
const char* kFs = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
in float vGlow;
uniform vec3 uLight;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  if (r >= 1.0) discard;
  if (vGlow > 0.5) {
    float core = 1.0 - smoothstep(0.0, 1.0, r);
    vec3 hot = mix(vColor.rgb, vec3(1.0, 0.85, 0.6), 0.6 * core * core * core);
    fragColor = vec4(hot * core * vColor.a, 1.0);
  } else {
    float lump = 0.85 + 0.15 * sin(vCorner.x * 7.0 + vCorner.y * 5.0);
    float a = vColor.a * (1.0 - smoothstep(0.25, 1.0, r)) * lump;
    fragColor = vec4(vColor.rgb * uLight, a);
  }
}
)";

}  // namespace

ParticleRenderer::~ParticleRenderer() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool ParticleRenderer::Init(std::string* error) {
  if (!program_.Build(kVs, kFs, error)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  // The vertex array remembers which buffer each attribute reads, so vbo_ has to be bound before
  // the pointers are set. Draw later gives the same buffer new storage, which leaves this layout
  // valid.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, glow)));
  glBindVertexArray(0);
  return true;
}

void ParticleRenderer::Draw(const glm::mat4& view, const glm::mat4& viewProj,
                            const glm::vec3& cameraPos) {
  // Reset ahead of the early returns, so that a frame with nothing to show counts 0 calls.
  drawCalls_ = 0;
  if (!engine::Engine::exists()) return;
  const auto emitters = engine::Engine::instance().ListedOf<engine::ParticleEmitter>();
  using Particle = engine::ParticleEmitter::Particle;
  // Points into the emitters' own particle lists, so it is good only while those stay unchanged,
  // here until the quads are built.
  struct Shown {
    const Particle* p;
    float distance;
    bool stand;
  };
  // Kept apart because they need different blend functions, and because only the blended ones
  // depend on order; sums of light do not.
  std::vector<Shown> blended, additive;
  for (const engine::ParticleEmitter* e : emitters) {
    auto& into = e->blend == engine::ParticleEmitter::Blend::Additive ? additive : blended;
    // An opacity of 0.002 is about half a step of an 8-bit channel, so fainter particles are
    // dropped before they cost any sorting or fill.
    for (const Particle& p : e->particles())
      if (p.Alpha() > 0.002f)
        into.push_back({&p, glm::length(p.position - cameraPos), e->standOnPosition});
  }
  if (blended.empty() && additive.empty()) return;
  // Far to near, so nearer puffs cover farther ones.
  std::sort(blended.begin(), blended.end(),
            [](const Shown& a, const Shown& b) { return a.distance > b.distance; });

  // The camera's right and up in the world: the view's first two rows.
  const glm::vec3 right{view[0][0], view[1][0], view[2][0]};
  // glm indexes the column first, so the second index picks the row.
  const glm::vec3 up{view[0][1], view[1][1], view[2][1]};
  vertices_.clear();
  vertices_.reserve((blended.size() + additive.size()) * 6);
  // Two triangles, a-b-c and a-c-d, sharing a diagonal. The count of six vertices must agree with
  // the reserve above and the draw ranges below.
  auto quad = [&](const Particle& p, bool stand, float glow) {
    const float half = p.Size() * 0.5f;
    // A standing particle is lifted by half its size, so it grows upwards from its position: a
    // size of 2 at height 0 is centred at 1.
    const glm::vec3 at = stand ? p.position + glm::vec3(0, half, 0) : p.position;
    const glm::vec3 a = at + (-right - up) * half, b = at + (right - up) * half,
                    c = at + (right + up) * half, d = at + (-right + up) * half;
    const float alpha = p.Alpha();
    auto vertex = [&](const glm::vec3& at, float u, float v) {
      vertices_.push_back({at.x, at.y, at.z, u, v, p.color.r, p.color.g, p.color.b, alpha, glow});
    };
    vertex(a, -1, -1);
    vertex(b, 1, -1);
    vertex(c, 1, 1);
    vertex(a, -1, -1);
    vertex(c, 1, 1);
    vertex(d, -1, 1);
  };
  // The blended quads must go in first, since the draw calls take them from the front of the
  // buffer. The glow of 0 or 1 falls either side of the shader's test at 0.5.
  for (const Shown& s : blended) quad(*s.p, s.stand, 0);
  for (const Shown& s : additive) quad(*s.p, s.stand, 1);

  // Smoke takes the light of the scene: grey at night, bright at noon.
  const float ambient = engine::SceneLighting::ambientIntensity;
  const engine::Color sky = engine::SceneLighting::ambientSky;
  glm::vec3 light = glm::vec3(sky.r, sky.g, sky.b) * ambient;
  // Without a sun, smoke is lit by the sky alone.
  if (engine::Light* sun = engine::SceneLighting::sun.get())
    light += glm::vec3(sun->color.r, sun->color.g, sun->color.b) * sun->intensity * 0.6f;
  // The floor keeps smoke from turning black at night, and the ceiling keeps it from exceeding its
  // own colour. A sky of 0.2 at full ambient with a white sun of intensity 1 gives 0.8.
  light = glm::clamp(light, glm::vec3(0.12f), glm::vec3(1.0f));

  program_.Use();
  glUniformMatrix4fv(program_["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3fv(program_["uLight"], 1, glm::value_ptr(light));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Orphan the old store and stream this frame's quads into a fresh one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                  vertices_.data());
  glEnable(GL_DEPTH_TEST);
  // Solid things still hide particles through the depth test, but a quad that wrote depth would
  // cut its square out of those drawn after it.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  const auto blendedVerts = static_cast<GLsizei>(blended.size() * 6);
  const auto additiveVerts = static_cast<GLsizei>(additive.size() * 6);
  if (blendedVerts > 0) {
    // Alpha has its own factors so that coverage builds up: 0.5 over 0.5 leaves 0.75, where the
    // colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, blendedVerts);
    ++drawCalls_;
  }
  if (additiveVerts > 0) {
    // The flame's colour is already scaled by its opacity in the shader.
    glBlendFunc(GL_ONE, GL_ONE);
    // Starts where the blended vertices end: after 10 blended particles, at vertex 60.
    glDrawArrays(GL_TRIANGLES, blendedVerts, additiveVerts);
    ++drawCalls_;
  }
  // Puts back blending and depth writes; the depth test stays on and culling stays off.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace desktop
