/*
 * Turns each effect's settings into uniforms and issues a draw with no vertex buffers, so the
 * shader works out drop positions from gl_VertexID alone. Init must succeed before Draw, which
 * binds the program and the empty vertex array it made. Draw sets the blend, depth-write and
 * point-size state once, loops over the effects, then switches that state back.
 */
#include "desktop/render/weather_renderer.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/weather_particles.h"

namespace desktop {
namespace {

// The two vertices of a rain streak share one drop number, so they hash to the same place and the
// odd one is then moved up. Sideways wrapping keeps drops still as the camera moves: with radius
// 10 and a seed offset of 4, cameras at x 25 and x 26 both give 34.
const char* kVs = R"(#version 330 core
uniform mat4 uViewProj;
uniform vec3 uCamera;
uniform vec3 uBox;        // radius, height, drop length
uniform float uFall;      // metres fallen so far (speed x time)
uniform float uTime;
uniform int uSnow;
out float vFade;
float Hash(float n) { return fract(sin(n) * 43758.5453); }
void main() {
  int drop = uSnow == 1 ? gl_VertexID : gl_VertexID / 2;
  float n = float(drop);
  float r = uBox.x, h = uBox.y;
  // A fixed place in the world for each drop, wrapped into the box around the camera.
  vec3 seed = vec3(Hash(n * 1.37), Hash(n * 7.11 + 3.0), Hash(n * 3.97 + 11.0));
  vec3 p;
  p.x = uCamera.x + mod(seed.x * 2.0 * r - uCamera.x, 2.0 * r) - r;
  p.z = uCamera.z + mod(seed.z * 2.0 * r - uCamera.z, 2.0 * r) - r;
  float top = uCamera.y + h * 0.5;
  p.y = top - mod(seed.y * h + uFall * (0.8 + 0.4 * Hash(n * 5.3)) + h * 0.5 - uCamera.y + uCamera.y, h);
  if (uSnow == 1) {
    p.x += sin(uTime * 1.3 + n) * 0.4;
    p.z += cos(uTime * 0.9 + n * 1.7) * 0.4;
  } else if (gl_VertexID % 2 == 1) {
    p += vec3(0.08, 1.0, 0.03) * uBox.z;  // the streak's upper end, slanted by the wind
  }
  gl_Position = uViewProj * vec4(p, 1.0);
  float d = length(p - uCamera);
  vFade = 1.0 - smoothstep(r * 0.6, r, d);
  gl_PointSize = uSnow == 1 ? clamp(uBox.z * 10.0 / max(d, 0.5), 1.0, 8.0) : 1.0;
}
)";

const char* kFs = R"(#version 330 core
uniform vec4 uColor;
uniform int uSnow;
in float vFade;
out vec4 fragColor;
void main() {
  float a = uColor.a * vFade;
  if (uSnow == 1) {
    vec2 c = gl_PointCoord * 2.0 - 1.0;
    a *= 1.0 - smoothstep(0.4, 1.0, dot(c, c));
  }
  fragColor = vec4(uColor.rgb, a);
}
)";

}  // namespace

WeatherRenderer::~WeatherRenderer() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool WeatherRenderer::Init(std::string* error) {
  if (!program_.Build(kVs, kFs, error)) return false;
  // Core profile draws need a bound vertex array, even one without attributes.
  glGenVertexArrays(1, &vao_);
  return true;
}

void WeatherRenderer::Draw(const std::vector<engine::WeatherParticles*>& effects,
                           const glm::mat4& viewProj, const glm::vec3& cameraPos, float seconds) {
  if (effects.empty()) return;
  program_.Use();
  glBindVertexArray(vao_);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Drops are blended, so they must not write depth and hide one another.
  glDepthMask(GL_FALSE);
  glEnable(GL_PROGRAM_POINT_SIZE);
  glUniformMatrix4fv(program_["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3fv(program_["uCamera"], 1, glm::value_ptr(cameraPos));
  glUniform1f(program_["uTime"], seconds);
  for (const engine::WeatherParticles* e : effects) {
    const bool snow = e->kind == engine::WeatherParticles::Kind::Snow;
    glUniform3f(program_["uBox"], e->radius, e->height, e->dropLength);
    glUniform1f(program_["uFall"], e->fallSpeed * seconds);
    glUniform1i(program_["uSnow"], snow ? 1 : 0);
    glUniform4f(program_["uColor"], e->color.r, e->color.g, e->color.b, e->color.a);
    // Snow takes one vertex a flake, rain two a streak: a count of 500 draws 1000 line vertices.
    if (snow)
      glDrawArrays(GL_POINTS, 0, e->count);
    else
      glDrawArrays(GL_LINES, 0, 2 * e->count);
  }
  glDisable(GL_PROGRAM_POINT_SIZE);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace desktop
