/*
 * Gives mesh renderers their own materials on demand, finds the main camera and holds the
 * scene-wide settings. The settings live in three file-local structs, and the public static
 * members are references into them, so a write through either is seen by both. Resets assign
 * default values into the same objects, which keeps those references valid.
 */
#include "engine/render/renderer.h"

#include "engine/engine.h"
#include "engine/session_resets.h"

namespace engine {

Material* MeshRenderer::material() {
  // Guarantees an element 0 for the line below, which makes own copies of all the materials, not
  // just the first.
  if (sharedMaterials.empty()) sharedMaterials.push_back(std::make_shared<Material>("Default"));
  return materials()[0].get();
}

std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
  // owned_ runs parallel to sharedMaterials: new slots start as not owned, and flags past a
  // shortened list are dropped.
  owned_.resize(sharedMaterials.size(), false);
  for (std::size_t i = 0; i < sharedMaterials.size(); ++i)
    if (!owned_[i] && sharedMaterials[i]) {
      // Copies once per slot, so edits do not show on other renderers using the same material.
      // With two shared materials the first call copies both and the second none; a third added
      // later is then copied alone. Null slots are skipped and stay unowned.
      auto copy = std::make_shared<Material>(*sharedMaterials[i]);
      copy->set_name(sharedMaterials[i]->name() + " (Instance)");
      sharedMaterials[i] = std::move(copy);
      owned_[i] = true;
    }
  return sharedMaterials;
}

void MeshRenderer::set_material(std::shared_ptr<Material> m) {
  if (sharedMaterials.empty())
    sharedMaterials.push_back(std::move(m));
  else
    sharedMaterials[0] = std::move(m);
  owned_.resize(sharedMaterials.size(), false);
  // Marked as owned, so materials() hands out this very object and makes no copy of it.
  owned_[0] = true;  // assigned as this renderer's own
}

Camera* Camera::main() {
  if (!Engine::exists()) return nullptr;
  // The tag alone is not enough: a tagged camera that is not active and enabled is passed over.
  return Engine::instance().FirstListed<Camera>(
      [](const Camera& cam) { return cam.entity().tag == "MainCamera" && cam.activeAndEnabled(); });
}

namespace {

struct RenderValues {
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogStartDistance = 0;
  float fogEndDistance = 300;
  Color ambientSkyColor{0.21f, 0.23f, 0.26f, 1};
  Color ambientEquatorColor{0.11f, 0.12f, 0.13f, 1};
  Color ambientGroundColor{0.05f, 0.04f, 0.03f, 1};
  float ambientIntensity = 1;
  std::shared_ptr<Material> skybox;
  Handle<Light> sun;
};

// The sun's shadow map of each level. Software rendering pays for every texel of a map
// and every sample on every pixel, so Low has none and Medium one coarse map.
struct ShadowLevel {
  int cascades, resolution;
  float distance;
};
// Indexed by quality level, so it needs a row for each entry of names(), in the same order.
constexpr ShadowLevel kShadowLevels[] = {{0, 0, 0}, {1, 1024, 60}, {2, 2048, 90}, {3, 2048, 150}};

struct QualityValues {
  int level = 1;
  int vSyncCount = 1;
  bool shadows = true;
  // Read from the row of the default level, so a reset matches SetLevel(1): one map of 1024 texels
  // reaching 60 m. Change the row index along with `level`.
  int shadowCascades = kShadowLevels[1].cascades;
  int shadowResolution = kShadowLevels[1].resolution;
  float shadowDistance = kShadowLevels[1].distance;
  int antiAliasing = 0;
};

struct ScreenValues {
  int width = 1280;
  int height = 720;
  bool fullScreen = false;
};

RenderValues g_render;
QualityValues g_quality;
ScreenValues g_screen;

// Runs during static initialisation, to register the reset; the constant itself is not read.
[[maybe_unused]] const bool kSessionReset = SessionResets::Add("render, quality and screen", [] {
  SceneLighting::Reset();
  RenderQuality::Reset();
  Display::Reset();
});

}  // namespace

bool& SceneLighting::fog = g_render.fog;
Color& SceneLighting::fogColor = g_render.fogColor;
float& SceneLighting::fogDensity = g_render.fogDensity;
FogMode& SceneLighting::fogMode = g_render.fogMode;
float& SceneLighting::fogStartDistance = g_render.fogStartDistance;
float& SceneLighting::fogEndDistance = g_render.fogEndDistance;
Color& SceneLighting::ambientSky = g_render.ambientSkyColor;
Color& SceneLighting::ambientHorizon = g_render.ambientEquatorColor;
Color& SceneLighting::ambientGround = g_render.ambientGroundColor;
float& SceneLighting::ambientIntensity = g_render.ambientIntensity;
std::shared_ptr<Material>& SceneLighting::skybox = g_render.skybox;
Handle<Light>& SceneLighting::sun = g_render.sun;

// Also lets go of the skybox material and clears the sun.
void SceneLighting::Reset() { g_render = RenderValues{}; }

int& RenderQuality::vSyncCount = g_quality.vSyncCount;
bool& RenderQuality::shadows = g_quality.shadows;
int& RenderQuality::shadowCascades = g_quality.shadowCascades;
int& RenderQuality::shadowResolution = g_quality.shadowResolution;
float& RenderQuality::shadowDistance = g_quality.shadowDistance;
int& RenderQuality::antiAliasing = g_quality.antiAliasing;

const std::vector<std::string>& RenderQuality::names() {
  static const std::vector<std::string> n = {"Low", "Medium", "High", "Ultra"};
  return n;
}
int RenderQuality::level() { return g_quality.level; }
void RenderQuality::SetLevel(int level) {
  const int last = static_cast<int>(names().size()) - 1;
  // Clamped because the level indexes kShadowLevels: SetLevel(-2) gives 0, no cascades, and
  // SetLevel(7) gives 3, with 3 cascades of 2048 texels reaching 150 m.
  g_quality.level = level < 0 ? 0 : (level > last ? last : level);
  const ShadowLevel& shadow = kShadowLevels[g_quality.level];
  // Overwrites any shadow values set by hand, so adjust those after choosing the level. `shadows`,
  // vSyncCount and antiAliasing keep their values.
  g_quality.shadowCascades = shadow.cascades;
  g_quality.shadowResolution = shadow.resolution;
  g_quality.shadowDistance = shadow.distance;
}
void RenderQuality::Reset() { g_quality = QualityValues{}; }

int& Display::width = g_screen.width;
int& Display::height = g_screen.height;
bool& Display::fullScreen = g_screen.fullScreen;
void Display::Reset() { g_screen = ScreenValues{}; }

}  // namespace engine
