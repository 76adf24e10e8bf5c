#include "desktop/render/scene_renderer.h"

#include <algorithm>
#include <cctype>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/engine.h"
#include "engine/material.h"
#include "engine/render/renderer.h"
#include "engine/render/weather_particles.h"
#include "engine/time.h"

namespace desktop {
namespace {

constexpr int kMaxLights = 8;

const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vUv = aUv;
  gl_Position = uViewProj * w;
}
)";

const char* kFogGlsl = R"(
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // density, start, end
float FogFactor(float d) {
  if (uFogMode == 1) return clamp((uFogParams.z - d) / max(uFogParams.z - uFogParams.y, 1e-3), 0.0, 1.0);
  if (uFogMode == 2) return exp(-uFogParams.x * d);
  if (uFogMode == 3) { float k = uFogParams.x * d; return exp(-k * k); }
  return 1.0;
}
)";

const char* kLitBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec4 uMainST;
uniform bool uHasLayer1;
uniform sampler2D uLayer1Tex;
uniform bool uHasDecal;
uniform sampler2D uDecalTex;
uniform bool uHasMatCap;
uniform sampler2D uMatCapTex;
uniform bool uHasReflection;
uniform samplerCube uReflectionTex;
uniform float uReflectionAmount;
uniform vec3 uEmission;
uniform bool uUnlit;
uniform float uGloss;
uniform mat4 uView;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uLightCount;
uniform vec4 uLightPos[8];    // position, range
uniform vec4 uLightColor[8];  // colour x intensity, type (0 directional, 1 point, 2 spot)
uniform vec4 uLightSpot[8];   // direction the light faces, cosine of the half angle
uniform vec3 uAmbSky;
uniform vec3 uAmbEquator;
uniform vec3 uAmbGround;

void main() {
  vec4 albedo = uColor * texture(uMainTex, vUv * uMainST.xy + uMainST.zw);
  if (uHasLayer1) {
    vec4 p = texture(uLayer1Tex, vUv);
    albedo.rgb *= mix(vec3(1.0), p.rgb, p.a);
  }
  if (uHasDecal) {
    vec4 d = texture(uDecalTex, vUv);
    albedo.rgb = mix(albedo.rgb, d.rgb, d.a);
  }
  vec3 n = normalize(vNormal);
  vec3 V = normalize(uCameraPos - vWorld);
  vec3 color;
  if (uUnlit) {
    color = albedo.rgb;
  } else {
    vec3 amb = n.y >= 0.0 ? mix(uAmbEquator, uAmbSky, n.y) : mix(uAmbEquator, uAmbGround, -n.y);
    float shininess = mix(8.0, 160.0, uGloss);
    float ndl = max(dot(n, uSunDir), 0.0);
    vec3 diffuse = uSunColor * ndl;
    vec3 specular = uSunColor * pow(max(dot(n, normalize(uSunDir + V)), 0.0), shininess) * ndl;
    for (int i = 0; i < uLightCount; ++i) {
      vec3 L;
      float att = 1.0;
      if (uLightColor[i].w < 0.5) {
        L = -uLightSpot[i].xyz;
      } else {
        vec3 d = uLightPos[i].xyz - vWorld;
        float dist = length(d);
        L = d / max(dist, 1e-4);
        float x = dist / max(uLightPos[i].w, 1e-3);
        float edge = clamp(1.0 - x * x, 0.0, 1.0);
        att = edge * edge / (1.0 + 4.0 * x * x);
        if (uLightColor[i].w > 1.5) {
          float c = dot(-L, uLightSpot[i].xyz);
          att *= smoothstep(uLightSpot[i].w, mix(uLightSpot[i].w, 1.0, 0.25), c);
        }
      }
      float k = max(dot(n, L), 0.0) * att;
      diffuse += uLightColor[i].rgb * k;
      specular += uLightColor[i].rgb * pow(max(dot(n, normalize(L + V)), 0.0), shininess) * k;
    }
    if (uHasMatCap) {
      vec3 vn = normalize(mat3(uView) * n);
      vec3 mc = texture(uMatCapTex, vn.xy * 0.5 + 0.5).rgb;
      color = albedo.rgb * (mc + diffuse * 0.15);
    } else {
      color = albedo.rgb * (amb + diffuse);
    }
    color += specular * uGloss * 0.5;
  }
  if (uHasReflection) {
    vec3 env = texture(uReflectionTex, reflect(-V, n)).rgb;
    float fresnel = pow(1.0 - max(dot(n, V), 0.0), 3.0);
    color = mix(color, env, clamp(uReflectionAmount, 0.0, 1.0) * (0.35 + 0.65 * fresnel));
  }
  color += uEmission;
  color = mix(uFogColor, color, FogFactor(length(uCameraPos - vWorld)));
  fragColor = vec4(color, albedo.a);
}
)";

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

std::string Lower(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool Contains(const std::string& haystack, const char* needle) {
  return haystack.find(needle) != std::string::npos;
}

bool IsTransparent(const engine::Material& m) {
  const std::string shader = Lower(m.shader());
  if (Contains(shader, "transparent") || Contains(shader, "glass") || Contains(shader, "fade"))
    return true;
  if (m.IsKeywordEnabled("_ALPHABLEND_ON")) return true;
  return m.HasProperty("_Color") && m.GetColor("_Color").a < 0.999f;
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

struct SceneContents {
  std::vector<engine::MeshRenderer*> renderers;
  std::vector<engine::Light*> lights;
  std::vector<engine::Projector*> projectors;
  std::vector<engine::WeatherParticles*> weather;
  engine::Camera* firstCamera = nullptr;
};

void Gather(engine::GameObject& o, SceneContents& s) {
  if (!o.activeSelf()) return;
  for (auto& c : o.components()) {
    if (!c->enabled()) continue;
    engine::Component* p = c.get();
    if (auto* r = dynamic_cast<engine::MeshRenderer*>(p))
      s.renderers.push_back(r);
    else if (auto* l = dynamic_cast<engine::Light*>(p))
      s.lights.push_back(l);
    else if (auto* pr = dynamic_cast<engine::Projector*>(p))
      s.projectors.push_back(pr);
    else if (auto* cam = dynamic_cast<engine::Camera*>(p); cam && !s.firstCamera)
      s.firstCamera = cam;
    else if (auto* w = dynamic_cast<engine::WeatherParticles*>(p))
      s.weather.push_back(w);
  }
  for (auto& child : o.children()) Gather(*child, s);
}

const engine::Material& DefaultMaterial() {
  static const engine::Material m("Default");
  return m;
}

}  // namespace

struct SceneRenderer::Draw {
  const GpuMesh* mesh;
  glm::mat4 model;
  glm::mat3 normalMat;
  const engine::Material* material;
  glm::vec3 boundsMin, boundsMax;
  float distance;
  bool receive;
  const engine::GameObject* object;
};

SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() {
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool SceneRenderer::Init(std::string* error) {
  const std::string head = std::string("#version 330 core\n") + kFogGlsl;
  if (!lit_.Build(kMeshVs, (head + kLitBody).c_str(), error)) return false;
  if (!projector_.Build(kMeshVs, (head + kProjectorBody).c_str(), error)) return false;
  if (!sky_.Build(kSkyVs, kSkyFs, error)) return false;
  if (!weather_.Init(error)) return false;
  glGenVertexArrays(1, &emptyVao_);
  // Texture units: 0 main, 1 pattern, 2 decal, 3 matcap, 4 reflection.
  lit_.Use();
  glUniform1i(lit_["uMainTex"], 0);
  glUniform1i(lit_["uLayer1Tex"], 1);
  glUniform1i(lit_["uDecalTex"], 2);
  glUniform1i(lit_["uMatCapTex"], 3);
  glUniform1i(lit_["uReflectionTex"], 4);
  projector_.Use();
  glUniform1i(projector_["uProjTex"], 0);
  sky_.Use();
  glUniform1i(sky_["uSkyCube"], 4);
  glUseProgram(0);
  return true;
}

namespace {

void SetFog(const gl::Program& p) {
  using engine::RenderSettings;
  int mode = 0;
  if (RenderSettings::fog)
    mode = RenderSettings::fogMode == engine::FogMode::Linear        ? 1
           : RenderSettings::fogMode == engine::FogMode::Exponential ? 2
                                                                     : 3;
  glUniform1i(p["uFogMode"], mode);
  const engine::Color c = RenderSettings::fogColor;
  glUniform3f(p["uFogColor"], c.r, c.g, c.b);
  glUniform3f(p["uFogParams"], RenderSettings::fogDensity, RenderSettings::fogStartDistance,
              RenderSettings::fogEndDistance);
}

glm::vec3 Rgb(const engine::Color& c, float k = 1) { return glm::vec3(c.r, c.g, c.b) * k; }

}  // namespace

void SceneRenderer::Render(GpuCache& cache, int width, int height) {
  stats_ = {};
  glViewport(0, 0, width, height);
  SceneContents scene;
  if (engine::Engine::exists())
    for (engine::GameObject* root : engine::Engine::instance().AllRoots()) Gather(*root, scene);
  engine::Camera* camera = engine::Camera::main();
  if (!camera) camera = scene.firstCamera;

  glDepthMask(GL_TRUE);
  if (!camera) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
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
  std::vector<Draw> opaque, transparent;
  for (engine::MeshRenderer* r : scene.renderers) {
    const GpuMesh* mesh = cache.Mesh(r->mesh);
    if (!mesh) continue;
    Draw d;
    d.mesh = mesh;
    d.model = r->transform().localToWorldMatrix();
    d.normalMat = glm::inverseTranspose(glm::mat3(d.model));
    WorldBounds(d.model, mesh->boundsMin, mesh->boundsMax, d.boundsMin, d.boundsMax);
    if (!frustum.Overlaps(d.boundsMin, d.boundsMax)) {
      ++stats_.culled;
      continue;
    }
    d.distance = glm::length((d.boundsMin + d.boundsMax) * 0.5f - cameraPos_);
    d.receive = r->receiveShadows;
    d.object = &r->gameObject();
    if (r->sharedMaterials.empty()) {
      d.material = &DefaultMaterial();
      opaque.push_back(d);
      continue;
    }
    // Every material draws the whole mesh, in order (the mesh has no sub-meshes).
    for (const auto& m : r->sharedMaterials) {
      d.material = m ? m.get() : &DefaultMaterial();
      (IsTransparent(*d.material) ? transparent : opaque).push_back(d);
    }
  }
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const Draw& a, const Draw& b) { return a.distance > b.distance; });
  // Near to far, so hidden surfaces fail the depth test before they are shaded.
  std::stable_sort(opaque.begin(), opaque.end(),
                   [](const Draw& a, const Draw& b) { return a.distance < b.distance; });

  // Lights: the sun, then the nearest others.
  engine::Light* sun = engine::RenderSettings::sun.get();
  if (sun && !sun->isActiveAndEnabled()) sun = nullptr;
  if (!sun)
    for (engine::Light* l : scene.lights)
      if (l->type == engine::Light::Type::Directional && (!sun || l->intensity > sun->intensity))
        sun = l;
  std::vector<engine::Light*> others;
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
  if (others.size() > kMaxLights) others.resize(kMaxLights);
  const glm::vec3 sunDir = sun ? -sun->transform().forward() : glm::vec3(0, 1, 0);
  const glm::vec3 sunColor = sun ? Rgb(sun->color, sun->intensity) : glm::vec3(0.0f);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);

  lit_.Use();
  glUniformMatrix4fv(lit_["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj_));
  glUniformMatrix4fv(lit_["uView"], 1, GL_FALSE, glm::value_ptr(view_));
  glUniform3fv(lit_["uCameraPos"], 1, glm::value_ptr(cameraPos_));
  glUniform3fv(lit_["uSunDir"], 1, glm::value_ptr(sunDir));
  glUniform3fv(lit_["uSunColor"], 1, glm::value_ptr(sunColor));
  {
    glm::vec4 pos[kMaxLights], color[kMaxLights], spot[kMaxLights];
    for (std::size_t i = 0; i < others.size(); ++i) {
      engine::Light* l = others[i];
      const float type = l->type == engine::Light::Type::Directional ? 0.0f
                         : l->type == engine::Light::Type::Point     ? 1.0f
                                                                     : 2.0f;
      pos[i] = glm::vec4(l->transform().position(), l->range);
      color[i] = glm::vec4(Rgb(l->color, l->intensity), type);
      spot[i] = glm::vec4(l->transform().forward(),
                          std::cos(glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f)));
    }
    glUniform1i(lit_["uLightCount"], static_cast<int>(others.size()));
    glUniform4fv(lit_["uLightPos"], kMaxLights, glm::value_ptr(pos[0]));
    glUniform4fv(lit_["uLightColor"], kMaxLights, glm::value_ptr(color[0]));
    glUniform4fv(lit_["uLightSpot"], kMaxLights, glm::value_ptr(spot[0]));
  }
  const float ambient = engine::RenderSettings::ambientIntensity;
  glUniform3fv(lit_["uAmbSky"], 1,
               glm::value_ptr(Rgb(engine::RenderSettings::ambientSkyColor, ambient)));
  glUniform3fv(lit_["uAmbEquator"], 1,
               glm::value_ptr(Rgb(engine::RenderSettings::ambientEquatorColor, ambient)));
  glUniform3fv(lit_["uAmbGround"], 1,
               glm::value_ptr(Rgb(engine::RenderSettings::ambientGroundColor, ambient)));
  SetFog(lit_);
  for (GLuint unit = 0; unit < 4; ++unit) glBindSampler(unit, cache.repeatSampler());
  glBindSampler(4, 0);

  for (const Draw& d : opaque) DrawMaterial(cache, d);
  stats_.drawn = static_cast<int>(opaque.size());

  DrawProjectors(cache, opaque, scene.projectors);
  DrawSky(cache, viewProj_, cameraPos_);

  if (!transparent.empty()) {
    lit_.Use();
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Draw& d : transparent) DrawMaterial(cache, d);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    stats_.transparent = static_cast<int>(transparent.size());
  }
  weather_.Draw(scene.weather, viewProj_, cameraPos_, engine::Time::time());
  for (GLuint unit = 0; unit < 5; ++unit) glBindSampler(unit, 0);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(0);
  glUseProgram(0);
}

void SceneRenderer::DrawMaterial(GpuCache& cache, const Draw& d) {
  const engine::Material& m = *d.material;
  glUniformMatrix4fv(lit_["uModel"], 1, GL_FALSE, glm::value_ptr(d.model));
  glUniformMatrix3fv(lit_["uNormalMat"], 1, GL_FALSE, glm::value_ptr(d.normalMat));
  const engine::Color c = m.HasProperty("_Color") ? m.GetColor("_Color") : engine::Color::white();
  glUniform4f(lit_["uColor"], c.r, c.g, c.b, c.a);
  const glm::vec4 st =
      m.HasProperty("_MainTex_ST") ? m.GetVector("_MainTex_ST") : glm::vec4(1, 1, 0, 0);
  glUniform4fv(lit_["uMainST"], 1, glm::value_ptr(st));

  auto bind2d = [&](GLuint unit, const char* property, const char* flag) {
    const GLuint tex = cache.Texture(m.GetTexture(property));
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, tex ? tex : cache.white());
    if (flag) glUniform1i(lit_[flag], tex != 0);
  };
  bind2d(0, "_MainTex", nullptr);
  bind2d(1, "_Layer1Tex", "uHasLayer1");
  bind2d(2, "_DecalTex", "uHasDecal");
  bind2d(3, "_MatCapTex", "uHasMatCap");
  const GLuint cube = cache.Cubemap(m.GetCubemap("_ReflectionTex"));
  glActiveTexture(GL_TEXTURE4);
  glBindTexture(GL_TEXTURE_CUBE_MAP, cube ? cube : cache.greyCube());
  glUniform1i(lit_["uHasReflection"], cube != 0 && m.GetFloat("_ReflectionAmount") > 0);
  glUniform1f(lit_["uReflectionAmount"], m.GetFloat("_ReflectionAmount"));
  const engine::Color e = m.GetColor("_EmissionColor");  // black when absent
  glUniform3f(lit_["uEmission"], e.r, e.g, e.b);
  glUniform1i(lit_["uUnlit"], Contains(Lower(m.shader()), "unlit"));
  const float gloss = m.HasProperty("_Glossiness")   ? m.GetFloat("_Glossiness")
                      : m.HasProperty("_Smoothness") ? m.GetFloat("_Smoothness")
                                                     : 0.3f;
  glUniform1f(lit_["uGloss"], std::clamp(gloss, 0.0f, 1.0f));
  glActiveTexture(GL_TEXTURE0);

  // Closed meshes whose triangles all turn one way lose their back faces; the rest (and
  // anything seen through a transparent surface) are drawn from both sides. The view's
  // flip of Z and a mirroring scale each turn the winding on screen around.
  const bool transparent = IsTransparent(m);
  if (d.mesh->winding != 0 && !transparent) {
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
  projector_.Use();
  glUniformMatrix4fv(projector_["uViewProj"], 1, GL_FALSE, glm::value_ptr(viewProj_));
  glUniform3fv(projector_["uCameraPos"], 1, glm::value_ptr(cameraPos_));
  SetFog(projector_);
  glBindSampler(0, cache.clampSampler());
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1, -1);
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
    for (int i = 0; i < 8; ++i) {
      glm::vec4 c = inv * glm::vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1, 1);
      glm::vec3 w = glm::vec3(c) / c.w;
      vmin = glm::min(vmin, w);
      vmax = glm::max(vmax, w);
    }
    const std::string kind = Lower(m.shader() + " " + m.name());
    const engine::Color c =
        m.HasProperty("_Color") ? m.GetColor("_Color") : engine::Color{0, 0, 0, 0.6f};
    bool additive = Contains(kind, "add") || Contains(kind, "glow") || Contains(kind, "neon") ||
                    Contains(kind, "light");
    if (!additive && !Contains(kind, "multiply") && !Contains(kind, "shadow"))
      additive = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.3f;
    std::shared_ptr<engine::Texture2D> tex = m.GetTexture("_ShadowTex");
    if (!tex) tex = m.GetTexture("_MainTex");
    if (!tex) tex = m.GetTexture("_Cookie");
    const GLuint t = cache.Texture(tex);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t ? t : cache.white());
    glUniform1i(projector_["uHasProjTex"], t != 0);
    glUniform4f(projector_["uProjColor"], c.r, c.g, c.b, c.a);
    glUniform3fv(projector_["uProjDir"], 1, glm::value_ptr(p->transform().forward()));
    glUniformMatrix4fv(projector_["uProjector"], 1, GL_FALSE, glm::value_ptr(projector));
    glUniform1i(projector_["uMode"], additive ? 1 : 0);
    if (additive)
      glBlendFunc(GL_ONE, GL_ONE);
    else
      glBlendFunc(GL_DST_COLOR, GL_ZERO);
    // A projector falls on the ground around the object it belongs to, not on that object
    // itself (a vehicle's blob shadow does not darken its own roof).
    const engine::GameObject* owner = p->gameObject().parent();
    auto ownedBy = [owner](const engine::GameObject* o) {
      for (; owner && o; o = o->parent())
        if (o == owner) return true;
      return false;
    };
    for (const Draw& d : receivers) {
      if (!d.receive || ownedBy(d.object)) continue;
      if (glm::any(glm::lessThan(d.boundsMax, vmin)) ||
          glm::any(glm::greaterThan(d.boundsMin, vmax)))
        continue;
      glUniformMatrix4fv(projector_["uModel"], 1, GL_FALSE, glm::value_ptr(d.model));
      glUniformMatrix3fv(projector_["uNormalMat"], 1, GL_FALSE, glm::value_ptr(d.normalMat));
      glBindVertexArray(d.mesh->vao);
      glDrawElements(GL_TRIANGLES, d.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
      ++stats_.projected;
    }
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindSampler(0, cache.repeatSampler());
}

void SceneRenderer::DrawSky(GpuCache& cache, const glm::mat4& viewProj,
                            const glm::vec3& cameraPos) {
  const auto& sky = engine::RenderSettings::skybox;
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
  glUniform3fv(sky_["uTop"], 1,
               glm::value_ptr(color("_SkyTint", "_Color", engine::RenderSettings::ambientSkyColor) *
                              exposure));
  glUniform3fv(
      sky_["uHorizon"], 1,
      glm::value_ptr(color("_HorizonColor", nullptr, engine::RenderSettings::ambientEquatorColor) *
                     exposure));
  glUniform3fv(
      sky_["uBottom"], 1,
      glm::value_ptr(color("_GroundColor", nullptr, engine::RenderSettings::ambientGroundColor) *
                     exposure));
  engine::Light* sun = engine::RenderSettings::sun.get();
  glUniform3fv(sky_["uSunDir"], 1,
               glm::value_ptr(sun ? -sun->transform().forward() : glm::vec3(0, 1, 0)));
  glUniform3fv(sky_["uSunColor"], 1,
               glm::value_ptr(sun ? Rgb(sun->color, sun->intensity) : glm::vec3(0.0f)));
  const engine::Color fog = engine::RenderSettings::fogColor;
  glUniform4f(sky_["uHaze"], fog.r, fog.g, fog.b, engine::RenderSettings::fog ? 1.0f : 0.0f);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

}  // namespace desktop
