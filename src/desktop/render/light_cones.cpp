/*
 * Draws a glowing open cone for each spot light, added over the finished scene. Init builds one
 * unit cone that every light shares, and Draw stretches it per light with a model matrix made from
 * the light's range and angle. Programs are kept per fog mode and built by ProgramFor when first
 * asked for. Darkness turns the scene's light into the strength a caller can hand to Draw, which
 * does nothing at 0 or before Init has made the vertex array.
 */
#include "desktop/render/light_cones.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "desktop/render/lit_shader.h"
#include "engine/render/renderer.h"
#include "engine/transform.h"

namespace desktop {
namespace {

// A beam reaches this share of the light's range before it has faded out.
constexpr float kBeamLength = 0.6f;
// Each side spans 15 degrees and is one triangle, so the cone comes to 72 vertices.
constexpr int kSides = 24;

// vAlong is taken before the model matrix, so it runs from 0 at the lamp to 1 at the base however
// long the beam is.
const char* kConeVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;     // apex at the origin, base circle at z = 1
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out float vAlong;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vAlong = aPos.z;
  gl_Position = uViewProj * w;
}
)";

// Has no version line, since ProgramFor puts that and FogFactor in front. The abs lets the far
// wall, whose normal points away from the eye, glow like the near one. Halfway along with a facing
// of 0.25, k is 0.5 x 0.5 = 0.25 before fog. Fog scales the beam towards black, because black adds
// nothing to the picture.
const char* kConeBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in float vAlong;
out vec4 fragColor;
uniform vec3 uCameraPos;
uniform vec3 uBeam;  // colour x strength
void main() {
  vec3 toEye = normalize(uCameraPos - vWorld);
  // Seen face on, the eye looks through the whole beam; at the outline, through none.
  float facing = abs(dot(normalize(vNormal), toEye));
  float fade = (1.0 - vAlong) * smoothstep(0.0, 0.06, vAlong);
  float k = sqrt(facing) * fade * FogFactor(length(uCameraPos - vWorld));
  fragColor = vec4(uBeam * k, 1.0);
}
)";

// Init's stride and offsets describe this layout to GL, so a changed field has to be matched
// there.
struct ConeVertex {
  glm::vec3 pos, normal;
};

// The base is left open: a cap would show as a disc at the end of the beam.
std::vector<ConeVertex> ConeSides() {
  std::vector<ConeVertex> v;
  const float pi = 3.14159265f;
  auto rim = [&](int i) {
    const float a = 2 * pi * static_cast<float>(i) / kSides;
    return glm::vec3(std::cos(a), std::sin(a), 1.0f);
  };
  // The side's normal of a cone with a unit radius at unit length: out and back.
  auto normal = [](const glm::vec3& p) { return glm::normalize(glm::vec3(p.x, p.y, -1.0f)); };
  for (int i = 0; i < kSides; ++i) {
    const glm::vec3 a = rim(i), b = rim(i + 1);
    // The apex has no normal of its own, so each triangle uses the one halfway between its two
    // edges.
    const glm::vec3 mid = glm::normalize(normal(a) + normal(b));
    v.push_back({glm::vec3(0.0f), mid});
    v.push_back({a, normal(a)});
    v.push_back({b, normal(b)});
  }
  return v;
}

}  // namespace

LightCones::~LightCones() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool LightCones::Init(std::string* error) {
  // Mode 0 is built up front so that a broken shader shows at start-up; the other modes wait for
  // the first Draw that uses them.
  if (!ProgramFor(0)) {
    if (error) *error = "the light cone shader did not build";
    return false;
  }
  const std::vector<ConeVertex> sides = ConeSides();
  vertexCount_ = static_cast<GLsizei>(sides.size());
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sides.size() * sizeof(ConeVertex)),
               sides.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ConeVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ConeVertex),
                        reinterpret_cast<const void*>(offsetof(ConeVertex, normal)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return true;
}

// The mask keeps the index inside the four slots, so a mode of 4 lands on 0. Returns null when the
// build fails, and the compiler's log is dropped.
gl::Program* LightCones::ProgramFor(int fogMode) {
  gl::Program& p = programs_[static_cast<std::size_t>(fogMode & 3)];
  if (p.id()) return &p;
  const std::string fs = "#version 330 core\n" + FogGlsl(fogMode & 3) + kConeBody;
  std::string error;
  return p.Build(kConeVs, fs.c_str(), &error) ? &p : nullptr;
}

// The weights sum to 1, so a grey counts as its own value. A total light of 0.25 or less gives 1,
// 0.475 gives 0.5, and 0.7 or more gives 0.
float LightCones::Darkness(const glm::vec3& sunColor, const glm::vec3& ambientSky) {
  auto luminance = [](const glm::vec3& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
  const float light = luminance(sunColor) + luminance(ambientSky);
  // Full beams below a moonlit night's light, none from an overcast day's up.
  return std::clamp((0.7f - light) / 0.45f, 0.0f, 1.0f);
}

void LightCones::Draw(const std::vector<engine::Light*>& lights, const glm::mat4& viewProj,
                      const glm::vec3& cameraPos, float darkness, int fogMode) {
  if (darkness <= 0 || !vao_) return;
  gl::Program* program = nullptr;
  for (engine::Light* l : lights) {
    if (l->type != engine::Light::Type::Spot || l->intensity <= 0 || l->range <= 0) continue;
    // The shared state is set at the first light that qualifies, so a frame without spot lights
    // touches no GL state and has nothing to restore.
    if (!program) {
      program = ProgramFor(fogMode);
      if (!program) return;
      program->Use();
      glUniformMatrix4fv((*program)["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
      glUniform3fv((*program)["uCameraPos"], 1, glm::value_ptr(cameraPos));
      const engine::Color fog = engine::SceneLighting::fogColor;
      glUniform3f((*program)["uFogColor"], fog.r, fog.g, fog.b);
      glUniform3f((*program)["uFogParams"], engine::SceneLighting::fogDensity,
                  engine::SceneLighting::fogStartDistance, engine::SceneLighting::fogEndDistance);
      glEnable(GL_DEPTH_TEST);
      // The depth test lets the scene hide a beam; leaving depth unwritten keeps one beam, or one
      // wall of it, from cutting out another.
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      glEnable(GL_BLEND);
      // Plain addition gives the same sum in any order, so the beams need no sorting.
      glBlendFunc(GL_ONE, GL_ONE);
      glBindVertexArray(vao_);
    }
    const float length = l->range * kBeamLength;
    // spotAngle is the full opening, hence the half. The clamp keeps the tangent finite: it grows
    // without bound as the half angle nears 90 degrees. A range of 20 at 60 degrees gives a length
    // of 12 and a radius of about 6.9.
    const float halfAngle = glm::radians(std::clamp(l->spotAngle, 1.0f, 170.0f) * 0.5f);
    const float radius = std::tan(halfAngle) * length;
    const engine::Transform& t = l->transform();
    // Read from the right: the unit cone is stretched along its own z, turned to face along the
    // light's, then moved to the lamp.
    const glm::mat4 model = glm::translate(glm::mat4(1.0f), t.position()) *
                            glm::mat4_cast(t.rotation()) *
                            glm::scale(glm::mat4(1.0f), glm::vec3(radius, radius, length));
    // Width and length scale differently, which would tilt normals sent through the model matrix
    // itself. Length and radius are above zero here, so the inverse exists.
    const glm::mat3 normalMat = glm::inverseTranspose(glm::mat3(model));
    glUniformMatrix4fv((*program)["uModel"], 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv((*program)["uNormalMat"], 1, GL_FALSE, glm::value_ptr(normalMat));
    // Two beams overlap ahead of a car: each alone stays well below white.
    const float strength = 0.22f * darkness * std::min(l->intensity, 2.0f);
    // Intensity stops counting at 2, so a lamp of 5 in full darkness gets 0.22 x 2 = 0.44 of its
    // colour.
    glUniform3f((*program)["uBeam"], l->color.r * strength, l->color.g * strength,
                l->color.b * strength);
    glDrawArrays(GL_TRIANGLES, 0, vertexCount_);
  }
  if (!program) return;
  // Depth writes must come back on, or later opaque draws and depth clears would have no effect on
  // the depth buffer. Culling is left off.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace desktop
