#include "desktop/render/flare_pass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/vec4.hpp>

namespace desktop {
namespace {

constexpr int kElements = 7;

// Each element is a quad: six corners, its centre, half-size (of the view's height), tint
// and kind taken from the uniform arrays by gl_VertexID.
const char* kFlareVs = R"(#version 330 core
const int kElements = 7;
uniform vec2 uCenter[kElements];
uniform float uSize[kElements];
uniform float uAspect;
out vec2 vLocal;
flat out int vElement;
void main() {
  const vec2 corners[6] = vec2[6](vec2(-1, -1), vec2(1, -1), vec2(1, 1),
                                  vec2(-1, -1), vec2(1, 1), vec2(-1, 1));
  int element = gl_VertexID / 6;
  vec2 c = corners[gl_VertexID % 6];
  vLocal = c;
  vElement = element;
  gl_Position = vec4(uCenter[element] + c * uSize[element] * vec2(1.0 / uAspect, 1.0), 0.0, 1.0);
}
)";

// 0: the glow about the source, 1: a thin halo ring, 2: a soft-edged ghost disc.
const char* kFlareFs = R"(#version 330 core
const int kElements = 7;
uniform vec4 uTint[kElements];
uniform int uKind[kElements];
in vec2 vLocal;
flat in int vElement;
out vec4 fragColor;
void main() {
  float d = length(vLocal);
  if (d >= 1.0) discard;
  int kind = uKind[vElement];
  float a;
  if (kind == 0) a = exp(-d * d * 7.0) * (1.0 - d);
  else if (kind == 1) a = exp(-pow((d - 0.85) * 12.0, 2.0));
  else a = smoothstep(1.0, 0.75, d) * (0.6 + 0.4 * d);
  fragColor = vec4(uTint[vElement].rgb * uTint[vElement].a * a, 1.0);
}
)";

struct Element {
  float along;  // 0 at the source, 1 at the middle of the view, 2 mirrored past it
  float size;   // half-size, share of the view's height
  float strength;
  int kind;
  glm::vec3 shift;  // tint of the lens coating, over the light's colour
};
constexpr std::array<Element, kElements> kLayout{{
    {0.0f, 0.45f, 0.55f, 0, {1.0f, 1.0f, 1.0f}},
    {0.0f, 0.30f, 0.10f, 1, {1.0f, 0.9f, 0.8f}},
    {0.45f, 0.05f, 0.10f, 2, {1.0f, 0.8f, 0.5f}},
    {0.75f, 0.09f, 0.07f, 2, {0.6f, 1.0f, 0.7f}},
    {1.25f, 0.035f, 0.14f, 2, {0.7f, 0.8f, 1.0f}},
    {1.55f, 0.14f, 0.05f, 2, {0.8f, 0.7f, 1.0f}},
    {1.9f, 0.06f, 0.08f, 2, {1.0f, 0.7f, 0.6f}},
}};

}  // namespace

FlarePass::~FlarePass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool FlarePass::Init(std::string* error) {
  if (!program_.Build(kFlareVs, kFlareFs, error)) return false;
  center_ = program_["uCenter"];
  size_ = program_["uSize"];
  tint_ = program_["uTint"];
  kind_ = program_["uKind"];
  aspect_ = program_["uAspect"];
  glGenVertexArrays(1, &vao_);
  return true;
}

void FlarePass::Draw(const glm::mat4& viewProj, const glm::vec3& lightForward, engine::Color tint,
                     float brightness, bool occluded, float seconds, int width, int height) {
  const FlarePlacement place = PlaceFlare(viewProj, lightForward);
  // About a tenth of a second to appear or vanish: a lens does not blink, but a flare
  // that lags behind the sun would look wrong.
  const float target = place.inView && !occluded ? 1.0f : 0.0f;
  const float step = std::clamp(seconds, 0.0f, 0.1f) * 10.0f;
  visibility_ += std::clamp(target - visibility_, -step, step);
  const float strength = visibility_ * place.edgeFade * brightness;
  if (!place.inView || strength <= 0.001f || width <= 0 || height <= 0) return;

  std::array<glm::vec2, kElements> centers;
  std::array<float, kElements> sizes;
  std::array<glm::vec4, kElements> tints;
  std::array<GLint, kElements> kinds;
  for (int i = 0; i < kElements; ++i) {
    const Element& e = kLayout[static_cast<std::size_t>(i)];
    centers[i] = place.ndc * (1.0f - e.along);
    sizes[i] = e.size * 2.0f;  // ndc spans two units of height
    tints[i] = {tint.r * e.shift.x, tint.g * e.shift.y, tint.b * e.shift.z, e.strength * strength};
    kinds[i] = e.kind;
  }
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE);
  program_.Use();
  glUniform2fv(center_, kElements, &centers[0].x);
  glUniform1fv(size_, kElements, sizes.data());
  glUniform4fv(tint_, kElements, &tints[0].x);
  glUniform1iv(kind_, kElements, kinds.data());
  glUniform1f(aspect_, static_cast<float>(width) / height);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 6 * kElements);
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace desktop
