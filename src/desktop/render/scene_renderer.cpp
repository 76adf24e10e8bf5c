#include "desktop/render/scene_renderer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string_view>

#include "desktop/render/lit_shader.h"
#include "engine/engine.h"
#include "engine/game_clock.h"
#include "engine/log.h"
#include "engine/material.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_blur.h"
#include "engine/render/weather_particles.h"

namespace desktop {
namespace {

// Milliseconds a frame may spend building programs that no surface in view needs yet.
constexpr double kWarmUpBudgetMs = 40;
// Metres across from which a surface is drawn apart under the lamps on it: a city
// chunk's road, not a car (whose lamps light much of it anyway).
constexpr float kBigSurface = 20;

const char* kProjectorBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
out vec4 fragColor;
uniform mat4 uProjector;
uniform sampler2D uProjTex;
uniform bool uHasProjTex;
uniform vec4 uProjColor;
uniform vec3 uProjDir;
uniform int uMode;  // 0 darkens (multiplied), 1 lights (added)
uniform vec3 uCameraPos;
void main() {
  vec4 pc = uProjector * vec4(vWorld, 1.0);
  vec3 ndc = pc.xyz / pc.w;
  if (pc.w <= 0.0 || any(greaterThan(abs(ndc), vec3(1.0)))) discard;
  float facing = dot(normalize(vNormal), -uProjDir);
  if (facing <= 0.0) discard;
  vec2 uv = ndc.xy * 0.5 + 0.5;
  // Without a texture: a soft round blob.
  vec4 t = uHasProjTex ? texture(uProjTex, uv) : vec4(1.0, 1.0, 1.0, 1.0 - smoothstep(0.3, 1.0, length(ndc.xy)));
  float k = t.a * uProjColor.a * (1.0 - smoothstep(0.6, 1.0, ndc.z)) * clamp(facing * 3.0, 0.0, 1.0);
  k *= FogFactor(length(uCameraPos - vWorld));
  if (uMode == 0)
    fragColor = vec4(mix(vec3(1.0), uProjColor.rgb * t.rgb, k), 1.0);
  else
    fragColor = vec4(uProjColor.rgb * t.rgb * k, 1.0);
}
)";

const char* kSkyVs = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFs = R"(#version 330 core
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform bool uHasCube;
uniform samplerCube uSkyCube;
uniform vec3 uTint;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec4 uHaze;  // fog colour, and how much of it the horizon takes
void main() {
  vec4 w = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(w.xyz / w.w - uCameraPos);
  vec3 c;
  if (uHasCube) {
    c = texture(uSkyCube, dir).rgb * uTint;
  } else {
    float y = dir.y;
    c = y >= 0.0 ? mix(uHorizon, uTop, pow(y, 0.6)) : mix(uHorizon, uBottom, pow(-y, 0.4));
    float s = max(dot(dir, uSunDir), 0.0);
    c += uSunColor * (pow(s, 900.0) * 4.0 + pow(s, 12.0) * 0.15);
  }
  // With fog the horizon melts into it, so the fogged ground meets the sky without a seam.
  c = mix(c, uHaze.rgb, uHaze.a * (1.0 - smoothstep(0.0, 0.35, dir.y)));
  fragColor = vec4(c, 1.0);
}
)";

glm::mat4 ViewOf(const engine::Transform& t) {
  // The engine looks along +Z; OpenGL's eye space along -Z.
  glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

// `needle` in lower case; compares without making a lower-case copy of `haystack`.
bool ContainsNoCase(const std::string& haystack, std::string_view needle) {
  const auto it =
      std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                  [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  return it != haystack.end();
}

bool IsTransparent(const engine::Material& m) {
  const std::string& shader = m.shader();
  if (ContainsNoCase(shader, "transparent") || ContainsNoCase(shader, "glass") ||
      ContainsNoCase(shader, "fade"))
    return true;
  static const std::string alphaBlend = "_ALPHABLEND_ON", color = "_Color";
  if (m.IsKeywordEnabled(alphaBlend)) return true;
  return m.HasProperty(color) && m.GetColor(color).a < 0.999f;
}

struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
  }
  bool Overlaps(const glm::vec3& mn, const glm::vec3& mx) const {
    for (const glm::vec4& p : planes) {
      const glm::vec3 far{p.x >= 0 ? mx.x : mn.x, p.y >= 0 ? mx.y : mn.y, p.z >= 0 ? mx.z : mn.z};
      if (glm::dot(glm::vec3(p), far) + p.w < 0) return false;
    }
    return true;
  }
};

void WorldBounds(const glm::mat4& model, const glm::vec3& mn, const glm::vec3& mx,
                 glm::vec3& outMin, glm::vec3& outMax) {
  const glm::vec3 c = glm::vec3(model * glm::vec4((mn + mx) * 0.5f, 1.0f));
  const glm::vec3 e = (mx - mn) * 0.5f;
  const glm::mat3 a = glm::mat3(model);
  const glm::vec3 r{std::abs(a[0].x) * e.x + std::abs(a[1].x) * e.y + std::abs(a[2].x) * e.z,
                    std::abs(a[0].y) * e.x + std::abs(a[1].y) * e.y + std::abs(a[2].y) * e.z,
                    std::abs(a[0].z) * e.x + std::abs(a[1].z) * e.y + std::abs(a[2].z) * e.z};
  outMin = c - r;
  outMax = c + r;
}

}  // namespace

struct SceneRenderer::SceneContents {
  std::vector<engine::MeshRenderer*> renderers;
  std::vector<engine::Light*> lights;
  std::vector<engine::Projector*> projectors;
  std::vector<engine::WeatherParticles*> weather;
  engine::Camera* firstCamera = nullptr;
};

namespace {

template <class T>
void ListInto(engine::Engine& e, std::vector<T*>& out) {
  out.clear();
  for (engine::Component* c : e.Listed(T::kKind)) out.push_back(static_cast<T*>(c));
}

// What the engine lists as active and enabled: the cost follows what is shown, not the
// size of the world. The lists keep their storage from frame to frame.
void Gather(SceneRenderer::SceneContents& s) {
  s.renderers.clear();
  s.lights.clear();
  s.projectors.clear();
  s.weather.clear();
  s.firstCamera = nullptr;
  if (!engine::Engine::exists()) return;
  engine::Engine& e = engine::Engine::instance();
  ListInto(e, s.renderers);
  ListInto(e, s.lights);
  ListInto(e, s.projectors);
  ListInto(e, s.weather);
  s.firstCamera = e.FirstListed<engine::Camera>([](const engine::Camera&) { return true; });
}

const engine::Material& DefaultMaterial() {
  static const engine::Material m("Default");
  return m;
}

// Opaque lit surfaces cast the sun's shadow; glass and glows do not.
bool CastsShadow(const engine::MeshRenderer& r) {
  if (r.sharedMaterials.empty()) return true;
  for (const auto& shared : r.sharedMaterials) {
    const engine::Material& m = shared ? *shared : DefaultMaterial();
    if (!IsTransparent(m) && !ContainsNoCase(m.shader(), "unlit")) return true;
  }
  return false;
}

}  // namespace

struct SceneRenderer::Draw {
  const GpuMesh* mesh;
  glm::mat4 model;
  glm::mat3 normalMat;
  const engine::Material* material;
  glm::vec3 boundsMin, boundsMax;
  float distance;      // m, from the camera to the bounds' centre
  float nearDistance;  // m, to the nearest point of the bounds
  int order;           // in the scene's listing
  bool receive;
  bool transparent = false, unlit = false;
  bool shadowed = false;  // may lie in the sun's shadow
  const engine::Entity* object;
  std::uint32_t lights = 0;  // of the frame's, those that reach the bounds
};

SceneRenderer::SceneRenderer() : contents_(std::make_unique<SceneContents>()) {}
SceneRenderer::~SceneRenderer() {
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool SceneRenderer::Init(std::string* error) {
  // The plainest variants, to learn at start-up that the driver takes our shaders.
  if (!lit_.Get(LitVariant{}, error)) return false;
  if (!Projector(0, error)) return false;
  if (!sky_.Build(kSkyVs, kSkyFs, error)) return false;
  if (!weather_.Init(error)) return false;
  if (!particles_.Init(error)) return false;
  if (!cones_.Init(error) || !blur_.Init(error) || !grading_.Init(error) || !flare_.Init(error) ||
      !shadowMap_.Init(error))
    return false;
  sky_.Use();
  glUniform1i(sky_["uSkyCube"], 4);
  glGenVertexArrays(1, &emptyVao_);
  glUseProgram(0);
  return true;
}

const gl::Program* SceneRenderer::Projector(int fogMode, std::string* error) {
  gl::Program& p = projector_[static_cast<std::size_t>(fogMode & 3)];
  if (p.id()) return &p;
  const std::string fs = "#version 330 core\n" + FogGlsl(fogMode & 3) + kProjectorBody;
  if (!p.Build(MeshVertexSource(), fs.c_str(), error)) return nullptr;
  p.Use();
  glUniform1i(p["uProjTex"], 0);
  return &p;
}

namespace {

int FogModeNow() {
  using engine::SceneLighting;
  if (!SceneLighting::fog) return 0;
  return SceneLighting::fogMode == engine::FogMode::Linear        ? 1
         : SceneLighting::fogMode == engine::FogMode::Exponential ? 2
                                                                  : 3;
}

// The fog's mode is built into the programs; its colour and distances are uniforms.
void SetFog(GLint colorLocation, GLint paramsLocation) {
  using engine::SceneLighting;
  const engine::Color c = SceneLighting::fogColor;
  glUniform3f(colorLocation, c.r, c.g, c.b);
  glUniform3f(paramsLocation, SceneLighting::fogDensity, SceneLighting::fogStartDistance,
              SceneLighting::fogEndDistance);
}

glm::vec3 Rgb(const engine::Color& c, float k = 1) { return glm::vec3(c.r, c.g, c.b) * k; }

}  // namespace

void SceneRenderer::Render(GpuCache& cache, int width, int height) {
  stats_ = {};
  viewport_ = glm::ivec2(width, height);
  glViewport(0, 0, width, height);
  Gather(*contents_);
  const SceneContents& scene = *contents_;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) camera = scene.firstCamera;

  glDepthMask(GL_TRUE);
  if (!camera) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  // Behind a pause panel: while the world stands still, the blurred picture of the
  // frame that paused it is all there is to draw.
  const engine::ScreenBlur* blur = camera->entity().Get<engine::ScreenBlur>();
  const bool blurred = blur && blur->activeAndEnabled();
  if (!blurred) blur_.Drop();
  if (blurred && blur_.Holds(width, height) && engine::GameClock::speed() == 0) {
    blur_.Draw(width, height);
    return;
  }
  const engine::Color bg = camera->backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const float aspect = height > 0 ? static_cast<float>(width) / height : 1.0f;
  const float nearClip = std::max(camera->nearClipPlane, 0.001f);
  const float farClip = std::max(camera->farClipPlane, nearClip + 0.01f);
  const glm::mat4 proj = glm::perspective(
      glm::radians(std::clamp(camera->fieldOfView, 1.0f, 179.0f)), aspect, nearClip, farClip);
  view_ = ViewOf(camera->transform());
  viewProj_ = proj * view_;
  cameraPos_ = camera->transform().position();
  const Frustum frustum(viewProj_);

  // What to draw, culled to the view; transparent surfaces far to near after the rest.
  // The lists keep their storage from frame to frame.
  std::vector<Draw>& opaque = opaque_;
  std::vector<Draw>& transparent = transparent_;
  opaque.clear();
  transparent.clear();
  candidates_.clear();
  const bool shadowMaps =
      engine::RenderQuality::shadows && engine::RenderQuality::shadowCascades > 0;
  for (engine::MeshRenderer* r : scene.renderers) {
    const GpuMesh* mesh = cache.Mesh(r->mesh);
    if (!mesh) continue;
    Draw d;
    d.mesh = mesh;
    d.model = r->transform().localToWorldMatrix();
    WorldBounds(d.model, mesh->boundsMin, mesh->boundsMax, d.boundsMin, d.boundsMax);
    // Out of view or not, what stands between the sun and the view casts.
    if (shadowMaps && r->castShadows)
      candidates_.push_back({r, mesh, d.model, d.boundsMin, d.boundsMax});
    if (!frustum.Overlaps(d.boundsMin, d.boundsMax)) {
      ++stats_.culled;
      continue;
    }
    d.normalMat = glm::inverseTranspose(glm::mat3(d.model));
    d.distance = glm::length((d.boundsMin + d.boundsMax) * 0.5f - cameraPos_);
    // A city chunk is hundreds of metres across: its nearest point says better than its
    // centre whether it stands in front of another surface.
    d.nearDistance = glm::length(glm::clamp(cameraPos_, d.boundsMin, d.boundsMax) - cameraPos_);
    d.order = static_cast<int>(opaque.size() + transparent.size());
    d.receive = r->receiveShadows;
    d.object = &r->entity();
    if (r->sharedMaterials.empty()) {
      d.material = &DefaultMaterial();
      opaque.push_back(d);
      continue;
    }
    // Every material draws the whole mesh, in order (the mesh has no sub-meshes).
    for (const auto& m : r->sharedMaterials) {
      d.material = m ? m.get() : &DefaultMaterial();
      d.transparent = IsTransparent(*d.material);
      d.unlit = ContainsNoCase(d.material->shader(), "unlit");
      (d.transparent ? transparent : opaque).push_back(d);
    }
  }
  // Ties keep the scene's order, so a frame draws the same way each time.
  std::sort(transparent.begin(), transparent.end(), [](const Draw& a, const Draw& b) {
    return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
  });
  // Near to far, so hidden surfaces fail the depth test before they are shaded.
  std::sort(opaque.begin(), opaque.end(), [](const Draw& a, const Draw& b) {
    return a.nearDistance != b.nearDistance ? a.nearDistance < b.nearDistance : a.order < b.order;
  });

  // Lights: the sun, then the nearest others.
  engine::Light* sun = engine::SceneLighting::sun.get();
  if (sun && !sun->activeAndEnabled()) sun = nullptr;
  if (!sun)
    for (engine::Light* l : scene.lights)
      if (l->type == engine::Light::Type::Directional && (!sun || l->intensity > sun->intensity))
        sun = l;
  std::vector<engine::Light*>& others = lights_;
  others.clear();
  for (engine::Light* l : scene.lights)
    if (l != sun && l->intensity > 0) others.push_back(l);
  std::sort(others.begin(), others.end(), [&](engine::Light* a, engine::Light* b) {
    auto key = [&](engine::Light* l) {
      return l->type == engine::Light::Type::Directional
                 ? -1.0f
                 : glm::length(l->transform().position() - cameraPos_);
    };
    return key(a) < key(b);
  });
  if (others.size() > kMaxLitLights) others.resize(kMaxLitLights);
  // The nearest lights, grouped by kind: the variant then depends on how many of each
  // kind there are, not on their order, so driving past street lights does not ask for a
  // new program at every lamp.
  std::sort(others.begin(), others.end(), [&](engine::Light* a, engine::Light* b) {
    if (a->type != b->type) return a->type < b->type;
    return glm::length(a->transform().position() - cameraPos_) <
           glm::length(b->transform().position() - cameraPos_);
  });
  FrameLighting& f = frame_;
  ++f.number;
  f.sunDir = sun ? -sun->transform().forward() : glm::vec3(0, 1, 0);
  f.sunColor = sun ? Rgb(sun->color, sun->intensity) : glm::vec3(0.0f);
  f.base = LitVariant{};
  f.base.lightCount = static_cast<int>(others.size());
  f.base.fogMode = FogModeNow();
  f.reach = FrameLights{};
  f.reach.count = f.base.lightCount;
  for (std::size_t i = 0; i < others.size(); ++i) {
    engine::Light* l = others[i];
    if (l->type == engine::Light::Type::Directional) f.reach.everywhere |= 1u << i;
    f.base.lights[i] = l->type == engine::Light::Type::Directional ? LitLightKind::Directional
                       : l->type == engine::Light::Type::Point     ? LitLightKind::Point
                                                                   : LitLightKind::Spot;
    f.reach.kinds[i] = f.base.lights[i];
    f.reach.pos[i] = glm::vec4(l->transform().position(), l->range);
    f.color[i] = glm::vec4(Rgb(l->color, l->intensity), 0.0f);
    f.spot[i] = glm::vec4(l->transform().forward(),
                          std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f)));
  }
  const float ambient = engine::SceneLighting::ambientIntensity;
  f.ambSky = Rgb(engine::SceneLighting::ambientSky, ambient);
  f.ambEquator = Rgb(engine::SceneLighting::ambientHorizon, ambient);
  f.ambGround = Rgb(engine::SceneLighting::ambientGround, ambient);
  current_ = nullptr;
  for (Draw& d : opaque) d.lights = f.reach.Reaching(d.boundsMin, d.boundsMax);
  f.cameraForward = camera->transform().forward();
  f.shadow = SunShadowFit{};
  f.shadowStrength = sun ? std::clamp(sun->shadowStrength, 0.0f, 1.0f) : 0.0f;
  if (shadowMaps && sun && sun->shadows && sun->type == engine::Light::Type::Directional &&
      glm::dot(f.sunColor, glm::vec3(1)) > 0.01f && f.shadowStrength > 0.01f)
    DrawSunShadow(sun, *camera, width, height);
  else
    shadowMap_.Drop();
  for (Draw& d : transparent) d.lights = f.reach.Reaching(d.boundsMin, d.boundsMax);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  for (GLuint unit = 0; unit < 4; ++unit) glBindSampler(unit, cache.repeatSampler());
  glBindSampler(4, 0);
  glBindSampler(5, cache.repeatSampler());
  if (f.shadow.count > 0) shadowMap_.Bind(kShadowMapUnit);

  for (const Draw& d : opaque) {
    const glm::vec3 size = d.boundsMax - d.boundsMin;
    if ((d.lights & ~f.reach.everywhere) != 0 && std::max({size.x, size.y, size.z}) > kBigSurface)
      DrawUnderLamps(cache, d);
    else
      DrawMaterial(cache, d, d.lights);
  }
  // After the frame's own draws, which build what they need at once.
  WarmUp(cache, kWarmUpBudgetMs);
  stats_.drawn = static_cast<int>(opaque.size());

  DrawProjectors(cache, opaque, scene.projectors);
  DrawSky(cache, viewProj_, cameraPos_);

  if (!transparent.empty()) {
    current_ = nullptr;  // the projector and sky passes changed the program
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Draw& d : transparent) DrawMaterial(cache, d, d.lights);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    stats_.transparent = static_cast<int>(transparent.size());
  }
  cones_.Draw(others, viewProj_, cameraPos_, LightCones::Darkness(f.sunColor, f.ambSky),
              f.base.fogMode);
  weather_.Draw(scene.weather, viewProj_, cameraPos_, engine::GameClock::seconds());
  particles_.Draw(view_, viewProj_, cameraPos_);
  DrawSunFlare(width, height);
  for (GLuint unit = 0; unit < 6; ++unit) glBindSampler(unit, 0);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
  glUseProgram(0);
  // Graded before the pause backdrop is taken, so the paused picture keeps the look.
  if (camera->colorLookup && camera->colorLookupAmount > 0)
    grading_.Apply(*camera->colorLookup, camera->colorLookupAmount, width, height);
  if (blurred) {
    blur_.Capture(width, height, blur->radius);
    blur_.Draw(width, height);
  }
}

void SceneRenderer::DrawSunShadow(const engine::Light* sun, const engine::Camera& camera, int width,
                                  int height) {
  FrameLighting& f = frame_;
  const glm::vec3 forward = f.cameraForward, across = glm::abs(forward);
  // View depths of a box's nearest and farthest points.
  auto depths = [&](const Draw& d) {
    const glm::vec3 c = (d.boundsMin + d.boundsMax) * 0.5f, e = (d.boundsMax - d.boundsMin) * 0.5f;
    const float mid = glm::dot(c - cameraPos_, forward), half = glm::dot(across, e);
    return glm::vec2(mid - half, mid + half);
  };
  // A room seen from inside needs the maps no deeper than its far wall.
  float farthest = 0;
  for (const Draw& d : opaque_)
    if (d.receive && !d.unlit) farthest = std::max(farthest, depths(d).y);
  const float nearClip = std::max(camera.nearClipPlane, 0.001f);
  const float farClip = std::max(camera.farClipPlane, nearClip + 0.01f);
  const float distance = ShadowReach(std::min(engine::RenderQuality::shadowDistance, farClip),
                                     std::min(farthest, farClip));
  ShadowView view;
  view.position = cameraPos_;
  view.forward = forward;
  view.tanHalfFovY = std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
  view.aspect = static_cast<float>(viewport_.x) / static_cast<float>(std::max(viewport_.y, 1));
  view.nearClip = nearClip;
  f.shadow = FitSunShadow(view, sun->transform().forward(), engine::RenderQuality::shadowCascades,
                          engine::RenderQuality::shadowResolution, distance);
  if (f.shadow.count == 0) return;
  casters_.clear();
  for (const CasterCandidate& k : candidates_) {
    const LightBox box = ToLight(f.shadow.toLight, k.boundsMin, k.boundsMax);
    bool covers = false;
    for (int i = 0; i < f.shadow.count && !covers; ++i)
      covers = Covers(f.shadow.cascades[static_cast<std::size_t>(i)], box);
    // Whether its materials cast is asked last: most of the city stands far off.
    if (covers && CastsShadow(*k.renderer))
      casters_.push_back(
          {k.mesh, k.model, box, k.mesh->winding != 0 && glm::determinant(glm::mat3(k.model)) < 0});
  }
  stats_.shadowCasters = shadowMap_.Draw(f.shadow, casters_, width, height);
  for (Draw& d : opaque_) d.shadowed = d.receive && !d.unlit && depths(d).x < distance;
}

void SceneRenderer::DrawSunFlare(int width, int height) {
  const engine::Light* sun = engine::SceneLighting::sun.get();
  if (!sun || sun->type != engine::Light::Type::Directional || !sun->activeAndEnabled() ||
      sun->flareBrightness <= 0)
    return;
  const glm::vec3 forward = sun->transform().forward();
  // Buildings, vehicles and the ground hide the sun; a few kilometres is past the city.
  const bool occluded = engine::Physics::Raycast(cameraPos_, -forward, nullptr, 3000);
  flare_.Draw(viewProj_, forward, sun->flareColor, sun->flareBrightness, occluded,
              engine::GameClock::realFrameSeconds(), width, height);
}

void SceneRenderer::WithLights(LitVariant& v, std::uint32_t lights) const {
  v.lightCount = 0;
  v.lights = {};
  if (v.unlit) return;
  for (int i = 0; i < frame_.base.lightCount; ++i)
    if ((lights >> i) & 1)
      v.lights[static_cast<std::size_t>(v.lightCount++)] = frame_.base.lights[i];
}

void SceneRenderer::UseLit(const LitVariant& variant, std::uint32_t lights) {
  // A variant that did not build is not tried again every frame, and is logged once.
  std::string error;
  LitProgram* p = failed_.count(variant.Key()) ? nullptr : lit_.Get(variant, &error);
  if (!p) {
    if (failed_.insert(variant.Key()).second)
      engine::log::Error("a surface shader variant did not build: {}", error);
    current_ = nullptr;
    glUseProgram(0);
    return;
  }
  if (p != current_) {
    p->program.Use();
    current_ = p;
  }
  const FrameLighting& f = frame_;
  if (variant.lightCount > 0 && (p->frame != f.number || p->lights != lights)) {
    // The masked lights packed in the frame's order, as the variant unrolls them.
    glm::vec4 pos[kMaxLitLights], color[kMaxLitLights], spot[kMaxLitLights];
    int n = 0;
    for (int i = 0; i < f.base.lightCount; ++i)
      if ((lights >> i) & 1) {
        pos[n] = f.reach.pos[i];
        color[n] = f.color[i];
        spot[n] = f.spot[i];
        ++n;
      }
    glUniform4fv(p->lightPos, n, glm::value_ptr(pos[0]));
    glUniform4fv(p->lightColor, n, glm::value_ptr(color[0]));
    glUniform4fv(p->lightSpot, n, glm::value_ptr(spot[0]));
    p->lights = lights;
  }
  if (p->frame == f.number) return;
  p->frame = f.number;
  glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
  glUniformMatrix4fv(p->view, 1, GL_FALSE, glm::value_ptr(view_));
  glUniform3fv(p->cameraPos, 1, glm::value_ptr(cameraPos_));
  glUniform3fv(p->sunDir, 1, glm::value_ptr(f.sunDir));
  glUniform3fv(p->sunColor, 1, glm::value_ptr(f.sunColor));
  glUniform3fv(p->ambSky, 1, glm::value_ptr(f.ambSky));
  glUniform3fv(p->ambEquator, 1, glm::value_ptr(f.ambEquator));
  glUniform3fv(p->ambGround, 1, glm::value_ptr(f.ambGround));
  SetFog(p->fogColor, p->fogParams);
  if (variant.shadowCascades > 0 && !variant.unlit) {
    const SunShadowFit& s = f.shadow;
    glm::vec3 scale[kMaxShadowCascades], offset[kMaxShadowCascades], bias(0.0f), texel(0.0f);
    glm::vec2 splits(1e9f);  // where the second and third cascades begin
    for (int i = 0; i < kMaxShadowCascades; ++i) {
      // Past the frame's cascades, their last one's values.
      const ShadowCascade& c = s.cascades[static_cast<std::size_t>(std::min(i, s.count - 1))];
      scale[i] = c.scale;
      offset[i] = c.offset;
      texel[i] = c.texel;
      bias[i] = c.texel * c.scale.z;
      if (i + 1 < s.count) splits[i] = c.splitFar;
    }
    glUniformMatrix3fv(p->shadowRot, 1, GL_FALSE, glm::value_ptr(s.toLight));
    glUniform3fv(p->shadowScale, s.count, glm::value_ptr(scale[0]));
    glUniform3fv(p->shadowOffset, s.count, glm::value_ptr(offset[0]));
    glUniform3fv(p->shadowBias, 1, glm::value_ptr(bias));
    glUniform3fv(p->shadowTexel, 1, glm::value_ptr(texel));
    glUniform2fv(p->shadowSplits, 1, glm::value_ptr(splits));
    // The shadows fade out over the last part of their distance.
    glUniform4f(p->shadowEnd, 0.5f / static_cast<float>(s.resolution), 0.85f * s.distance,
                1 / (0.15f * s.distance), f.shadowStrength);
    glUniform3fv(p->cameraForward, 1, glm::value_ptr(f.cameraForward));
  }
}

namespace {

// Property names built once: looking a material up by a name longer than the string's
// small buffer would otherwise allocate on every draw.
struct PropertyNames {
  const std::string color = "_Color", mainTex = "_MainTex", mainST = "_MainTex_ST",
                    layer1 = "_Layer1Tex", decal = "_DecalTex", matCap = "_MatCapTex",
                    reflectionTex = "_ReflectionTex", reflectionAmount = "_ReflectionAmount",
                    emission = "_EmissionColor", glossiness = "_Glossiness",
                    smoothness = "_Smoothness", reflectionKeyword = "REFLECTION",
                    reflectionColor = "_ReflectionColor", specularKeyword = "SPECULAR",
                    specularColor = "_SpecularColor", specularBrightness = "_SpecularBrightness",
                    specularSmoothness = "_SpecularSmoothness", specularTex = "_SpecularTex",
                    specularST = "_SpecularTex_ST";
};
const PropertyNames& Names() {
  static const PropertyNames names;
  return names;
}

}  // namespace

// What a material binds, and the shader variant that draws it under this frame's lights.
struct SceneRenderer::SurfaceInputs {
  LitVariant variant;
  GLuint mainTex = 0, layer1 = 0, decal = 0, matCap = 0, cube = 0, wetMask = 0;
  float reflection = 0;
};

SceneRenderer::SurfaceInputs SceneRenderer::InputsOf(GpuCache& cache, const engine::Material& m,
                                                     bool unlit) const {
  const PropertyNames& k = Names();
  SurfaceInputs in;
  in.mainTex = cache.Texture(m.GetTexture(k.mainTex));
  in.layer1 = cache.Texture(m.GetTexture(k.layer1));
  in.decal = cache.Texture(m.GetTexture(k.decal));
  in.matCap = cache.Texture(m.GetTexture(k.matCap));
  in.cube = cache.Cubemap(m.GetCubemap(k.reflectionTex));
  in.reflection = m.GetFloat(k.reflectionAmount);
  LitVariant& v = in.variant;
  v = frame_.base;
  // Textures that leave the colour as it is are not sampled: a white main texture, a
  // pattern that is white (or empty), a decal layer with nothing painted on it.
  const TexelSummary mainLook = cache.Summary(in.mainTex), layer1Look = cache.Summary(in.layer1);
  v.mainTex = in.mainTex != 0 && !(mainLook.rgbWhite && mainLook.opaque);
  v.layer1 = in.layer1 != 0 && !(layer1Look.rgbWhite || layer1Look.clear);
  v.decal = in.decal != 0 && !cache.Summary(in.decal).clear;
  v.matCap = in.matCap != 0;
  v.reflection = in.cube != 0 && in.reflection > 0;
  v.unlit = unlit;
  // The weather's keywords; a material with a cube map of its own reflects that instead.
  v.wetReflection = !v.reflection && in.reflection > 0 && m.IsKeywordEnabled(k.reflectionKeyword);
  v.wetSpecular = m.IsKeywordEnabled(k.specularKeyword);
  in.wetMask = v.wetSpecular ? cache.Texture(m.GetTexture(k.specularTex)) : 0;
  v.wetSpecularTex = in.wetMask != 0;
  // Unlit surfaces ignore the lights: one program serves them whatever is lit.
  if (v.unlit) {
    v.lightCount = 0;
    v.lights = {};
    v.matCap = false;
    v.wetReflection = v.wetSpecular = v.wetSpecularTex = false;
  }
  return in;
}

void SceneRenderer::BindTextures(const SurfaceInputs& in) {
  // Only what the variant samples is bound.
  auto bind = [](GLuint unit, GLenum target, GLuint tex) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(target, tex);
  };
  const LitVariant& v = in.variant;
  if (v.mainTex) bind(0, GL_TEXTURE_2D, in.mainTex);
  if (v.layer1) bind(1, GL_TEXTURE_2D, in.layer1);
  if (v.decal) bind(2, GL_TEXTURE_2D, in.decal);
  if (v.matCap) bind(3, GL_TEXTURE_2D, in.matCap);
  if (v.reflection) bind(4, GL_TEXTURE_CUBE_MAP, in.cube);
  if (v.wetSpecularTex) bind(5, GL_TEXTURE_2D, in.wetMask);
  glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::WarmUp(GpuCache& cache, double budgetMs) {
  using Clock = std::chrono::steady_clock;
  const SceneContents& scene = *contents_;
  // What the programs depend on besides the materials: the lights that reach everything
  // (not the lamps: a car braking ahead does not start the walk over), the fog, the sun's
  // shadow maps and what is listed. A change starts the walk over.
  LitVariant everywhere = frame_.base;
  WithLights(everywhere, frame_.reach.everywhere);
  everywhere.shadowCascades = frame_.shadow.count;
  const std::uint64_t lighting = everywhere.Key();
  if (lighting != warm_.lighting || scene.renderers.size() != warm_.listed) {
    warm_ = {};
    warm_.lighting = lighting;
    warm_.listed = scene.renderers.size();
  }
  if (warm_.done) return;
  const auto start = Clock::now();
  auto elapsedMs = [&] {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  // A model matrix of zeros puts every vertex at w = 0, outside the view: the draw that
  // makes the driver compile its code for the program and state shades nothing.
  const glm::mat4 nowhere(0.0f);
  for (; warm_.next < scene.renderers.size(); ++warm_.next) {
    if (elapsedMs() > budgetMs) break;
    engine::MeshRenderer* r = scene.renderers[warm_.next];
    const GpuMesh* mesh = cache.Mesh(r->mesh);
    if (!mesh || mesh->indexCount < 3) continue;
    for (const auto& shared : r->sharedMaterials) {
      const engine::Material& m = shared ? *shared : DefaultMaterial();
      const bool unlit = ContainsNoCase(m.shader(), "unlit"), transparent = IsTransparent(m);
      // A receiver of the sun's shadow is drawn with the maps near the camera and without
      // them farther off.
      const int shadowed = r->receiveShadows && !unlit && !transparent ? frame_.shadow.count : 0;
      for (int cascades : {0, shadowed}) {
        // Most of what is drawn is out of reach of every lamp: the variant without them.
        SurfaceInputs in = InputsOf(cache, m, unlit);
        WithLights(in.variant, frame_.reach.everywhere);
        in.variant.shadowCascades = cascades;
        if (lit_.Has(in.variant) || failed_.count(in.variant.Key())) continue;
        UseLit(in.variant, frame_.reach.everywhere);
        if (!current_) continue;
        BindTextures(in);
        glUniformMatrix4fv(current_->model, 1, GL_FALSE, glm::value_ptr(nowhere));
        if (transparent) {
          glEnable(GL_BLEND);
          glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
          glDepthMask(GL_FALSE);
        }
        glBindVertexArray(mesh->vao);
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
        if (transparent) {
          glDepthMask(GL_TRUE);
          glDisable(GL_BLEND);
        }
        ++warm_.built;
      }
    }
  }
  warm_.ms += elapsedMs();
  if (warm_.next < scene.renderers.size()) return;
  warm_.done = true;
  if (warm_.built > 0)
    engine::log::Info("{} surface programs built ahead of use in {:.0f} ms", warm_.built, warm_.ms);
}

void SceneRenderer::DrawUnderLamps(GpuCache& cache, const Draw& d) {
  const FrameLights& reach = frame_.reach;
  LampRect lit[kMaxLitLights];
  const int count = reach.LampRects(d.lights & ~reach.everywhere, d.boundsMin, d.boundsMax,
                                    viewProj_, viewport_, lit);
  // Pixels under the lamps are shaded twice: worth it only when they are a small part of
  // the surface on screen (not a garage's lamps over its whole floor, nor a lamp at the
  // camera); otherwise one draw with the lamps costs less.
  auto area = [](const ScreenRect& r) { return static_cast<long long>(r.w) * r.h; };
  long long lamps = 0;
  for (int k = 0; k < count; ++k) lamps += area(lit[k].rect);
  glm::vec3 corners[8];
  for (int c = 0; c < 8; ++c)
    corners[c] =
        glm::vec3(c & 1 ? d.boundsMax.x : d.boundsMin.x, c & 2 ? d.boundsMax.y : d.boundsMin.y,
                  c & 4 ? d.boundsMax.z : d.boundsMin.z);
  if (lamps * 3 > area(OutlineOnScreen(corners, viewProj_, viewport_))) {
    DrawMaterial(cache, d, d.lights);
    return;
  }
  DrawMaterial(cache, d, reach.everywhere);
  if (count == 0) return;
  // Drawn again over itself: the same triangles in the same order reach the same depth,
  // which the depth test (less or equal) lets through.
  glEnable(GL_SCISSOR_TEST);
  for (int k = 0; k < count; ++k) {
    glScissor(lit[k].rect.x, lit[k].rect.y, lit[k].rect.w, lit[k].rect.h);
    DrawMaterial(cache, d, lit[k].lamps | reach.everywhere);
  }
  glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::DrawMaterial(GpuCache& cache, const Draw& d, std::uint32_t lights) {
  const engine::Material& m = *d.material;
  const PropertyNames& k = Names();
  SurfaceInputs in = InputsOf(cache, m, d.unlit);
  lights = frame_.reach.Widened(lights);
  WithLights(in.variant, lights);
  if (d.shadowed && !d.transparent) in.variant.shadowCascades = frame_.shadow.count;
  const LitVariant& v = in.variant;
  UseLit(v, lights);
  if (!current_) return;
  const LitProgram& p = *current_;
  glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(d.model));
  glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, glm::value_ptr(d.normalMat));
  const engine::Color c = m.HasProperty(k.color) ? m.GetColor(k.color) : engine::Color::white();
  glUniform4f(p.color, c.r, c.g, c.b, c.a);
  const glm::vec4 st = m.HasProperty(k.mainST) ? m.GetVector(k.mainST) : glm::vec4(1, 1, 0, 0);
  glUniform4fv(p.mainST, 1, glm::value_ptr(st));
  if (v.wetReflection) {
    const engine::Color rc =
        m.HasProperty(k.reflectionColor) ? m.GetColor(k.reflectionColor) : engine::Color::white();
    glUniform4f(p.wetReflection, rc.r, rc.g, rc.b, std::clamp(in.reflection, 0.0f, 1.0f));
  }
  if (v.wetSpecular) {
    const engine::Color sc =
        m.HasProperty(k.specularColor) ? m.GetColor(k.specularColor) : engine::Color::white();
    const float brightness = m.GetFloat(k.specularBrightness);
    glUniform4f(p.wetSpecular, sc.r * brightness, sc.g * brightness, sc.b * brightness,
                std::clamp(m.GetFloat(k.specularSmoothness), 0.0f, 1.0f));
    const glm::vec4 maskST =
        m.HasProperty(k.specularST) ? m.GetVector(k.specularST) : glm::vec4(1, 1, 0, 0);
    glUniform4fv(p.wetSpecularST, 1, glm::value_ptr(maskST));
  }
  BindTextures(in);
  glUniform1f(p.reflectionAmount, in.reflection);
  const engine::Color e = m.GetColor(k.emission);  // black when absent
  glUniform3f(p.emission, e.r, e.g, e.b);
  const float gloss = m.HasProperty(k.glossiness)   ? m.GetFloat(k.glossiness)
                      : m.HasProperty(k.smoothness) ? m.GetFloat(k.smoothness)
                                                    : 0.3f;
  glUniform1f(p.gloss, std::clamp(gloss, 0.0f, 1.0f));

  // Closed meshes whose triangles all turn one way lose their back faces; the rest (and
  // anything seen through a transparent surface) are drawn from both sides. The view's
  // flip of Z and a mirroring scale each turn the winding on screen around.
  if (d.mesh->winding != 0 && !d.transparent) {
    const bool mirrored = glm::determinant(glm::mat3(d.model)) < 0;
    const bool ccwOnScreen = (d.mesh->winding > 0) == mirrored;
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(ccwOnScreen ? GL_CCW : GL_CW);
  } else {
    glDisable(GL_CULL_FACE);
  }
  glBindVertexArray(d.mesh->vao);
  glDrawElements(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
}

void SceneRenderer::DrawProjectors(GpuCache& cache, const std::vector<Draw>& receivers,
                                   const std::vector<engine::Projector*>& projectors) {
  if (projectors.empty()) return;
  // Failed projector builds are remembered under keys no surface variant has.
  const std::uint64_t failKey = ~static_cast<std::uint64_t>(frame_.base.fogMode);
  std::string error;
  const gl::Program* program =
      failed_.count(failKey) ? nullptr : Projector(frame_.base.fogMode, &error);
  if (!program) {
    if (failed_.insert(failKey).second)
      engine::log::Error("the projector shader did not build: {}", error);
    return;
  }
  const gl::Program& shader = *program;
  shader.Use();
  glUniformMatrix4fv(shader["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj_));
  glUniform3fv(shader["uCameraPos"], 1, glm::value_ptr(cameraPos_));
  SetFog(shader["uFogColor"], shader["uFogParams"]);
  glBindSampler(0, cache.clampSampler());
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1, -1);
  glEnable(GL_SCISSOR_TEST);
  for (engine::Projector* p : projectors) {
    if (!p->material) continue;
    const engine::Material& m = *p->material;
    const float nearClip = std::max(p->nearClipPlane, 0.001f);
    const float farClip = std::max(p->farClipPlane, nearClip + 0.01f);
    glm::mat4 proj;
    if (p->orthographic) {
      const float h = std::max(p->orthographicSize, 0.001f),
                  w = h * std::max(p->aspectRatio, 0.001f);
      proj = glm::ortho(-w, w, -h, h, nearClip, farClip);
    } else {
      proj = glm::perspective(glm::radians(std::clamp(p->fieldOfView, 1.0f, 179.0f)),
                              std::max(p->aspectRatio, 0.001f), nearClip, farClip);
    }
    const glm::mat4 projector = proj * ViewOf(p->transform());
    // The projector's volume in the world, to pick the surfaces it can touch.
    const glm::mat4 inv = glm::inverse(projector);
    glm::vec3 vmin(1e30f), vmax(-1e30f);
    glm::vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
      glm::vec4 c = inv * glm::vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1, 1);
      corners[i] = glm::vec3(c) / c.w;
      vmin = glm::min(vmin, corners[i]);
      vmax = glm::max(vmax, corners[i]);
    }
    // Every pixel outside the volume's outline on screen is discarded by the shader, so
    // the receivers (a whole floor under a small blob) are only shaded inside it.
    const ScreenRect rect = OutlineOnScreen(corners, viewProj_, viewport_);
    if (rect.empty()) continue;
    glScissor(rect.x, rect.y, rect.w, rect.h);
    auto named = [&m](std::string_view word) {
      return ContainsNoCase(m.shader(), word) || ContainsNoCase(m.name(), word);
    };
    const engine::Color c =
        m.HasProperty("_Color") ? m.GetColor("_Color") : engine::Color{0, 0, 0, 0.6f};
    bool additive = named("add") || named("glow") || named("neon") || named("light");
    if (!additive && !named("multiply") && !named("shadow"))
      additive = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.3f;
    std::shared_ptr<engine::Texture2D> tex = m.GetTexture("_ShadowTex");
    if (!tex) tex = m.GetTexture("_MainTex");
    if (!tex) tex = m.GetTexture("_Cookie");
    const GLuint t = cache.Texture(tex);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t ? t : cache.white());
    glUniform1i(shader["uHasProjTex"], t != 0);
    glUniform4f(shader["uProjColor"], c.r, c.g, c.b, c.a);
    glUniform3fv(shader["uProjDir"], 1, glm::value_ptr(p->transform().forward()));
    glUniformMatrix4fv(shader["uProjector"], 1, GL_FALSE, glm::value_ptr(projector));
    glUniform1i(shader["uMode"], additive ? 1 : 0);
    if (additive)
      glBlendFunc(GL_ONE, GL_ONE);
    else
      glBlendFunc(GL_DST_COLOR, GL_ZERO);
    // A projector falls on the ground around the object it belongs to, not on that object
    // itself (a vehicle's blob shadow does not darken its own roof).
    const engine::Entity* owner = p->entity().parent();
    auto ownedBy = [owner](const engine::Entity* o) {
      for (; owner && o; o = o->parent())
        if (o == owner) return true;
      return false;
    };
    auto apart = [&vmin, &vmax](const glm::vec3& mn, const glm::vec3& mx) {
      return glm::any(glm::lessThan(mx, vmin)) || glm::any(glm::greaterThan(mn, vmax));
    };
    for (const Draw& d : receivers) {
      if (!d.receive || apart(d.boundsMin, d.boundsMax) || ownedBy(d.object)) continue;
      glUniformMatrix4fv(shader["uModel"], 1, GL_FALSE, glm::value_ptr(d.model));
      glUniformMatrix3fv(shader["uNormalMat"], 1, GL_FALSE, glm::value_ptr(d.normalMat));
      glBindVertexArray(d.mesh->vao);
      glDrawElements(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
      ++stats_.projected;
    }
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindSampler(0, cache.repeatSampler());
}

void SceneRenderer::DrawSky(GpuCache& cache, const glm::mat4& viewProj,
                            const glm::vec3& cameraPos) {
  const auto& sky = engine::SceneLighting::skybox;
  if (!sky) return;  // the camera's background colour shows
  sky_.Use();
  glUniformMatrix4fv(sky_["uInvViewProj"], 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProj)));
  glUniform3fv(sky_["uCameraPos"], 1, glm::value_ptr(cameraPos));
  std::shared_ptr<engine::Cubemap> cubemap = sky->GetCubemap("_Tex");
  if (!cubemap) cubemap = sky->GetCubemap("_Cube");
  const GLuint cube = cache.Cubemap(cubemap);
  glActiveTexture(GL_TEXTURE4);
  glBindTexture(GL_TEXTURE_CUBE_MAP, cube ? cube : cache.greyCube());
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(sky_["uHasCube"], cube != 0);
  auto color = [&](const char* a, const char* b, const engine::Color& fallback) {
    if (sky->HasProperty(a)) return Rgb(sky->GetColor(a));
    if (b && sky->HasProperty(b)) return Rgb(sky->GetColor(b));
    return Rgb(fallback);
  };
  const float exposure = sky->HasProperty("_Exposure") ? sky->GetFloat("_Exposure") : 1.0f;
  glUniform3fv(sky_["uTint"], 1,
               glm::value_ptr(color("_Tint", "_Color", engine::Color::white()) * exposure));
  glUniform3fv(
      sky_["uTop"], 1,
      glm::value_ptr(color("_SkyTint", "_Color", engine::SceneLighting::ambientSky) * exposure));
  glUniform3fv(
      sky_["uHorizon"], 1,
      glm::value_ptr(color("_HorizonColor", nullptr, engine::SceneLighting::ambientHorizon) *
                     exposure));
  glUniform3fv(sky_["uBottom"], 1,
               glm::value_ptr(color("_GroundColor", nullptr, engine::SceneLighting::ambientGround) *
                              exposure));
  engine::Light* sun = engine::SceneLighting::sun.get();
  glUniform3fv(sky_["uSunDir"], 1,
               glm::value_ptr(sun ? -sun->transform().forward() : glm::vec3(0, 1, 0)));
  glUniform3fv(sky_["uSunColor"], 1,
               glm::value_ptr(sun ? Rgb(sun->color, sun->intensity) : glm::vec3(0.0f)));
  const engine::Color fog = engine::SceneLighting::fogColor;
  glUniform4f(sky_["uHaze"], fog.r, fog.g, fog.b, engine::SceneLighting::fog ? 1.0f : 0.0f);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

}  // namespace desktop
