#include "engine/render/renderer.h"

#include "engine/engine.h"

namespace engine {

Material* MeshRenderer::material() {
  if (sharedMaterials.empty()) sharedMaterials.push_back(std::make_shared<Material>("Default"));
  return materials()[0].get();
}

std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
  owned_.resize(sharedMaterials.size(), false);
  for (std::size_t i = 0; i < sharedMaterials.size(); ++i)
    if (!owned_[i] && sharedMaterials[i]) {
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
  owned_[0] = true;  // assigned as this renderer's own
}

Camera* Camera::main() {
  if (!Engine::exists()) return nullptr;
  return Engine::instance().FirstListed<Camera>([](const Camera& cam) {
    return cam.gameObject().tag == "MainCamera" && cam.isActiveAndEnabled();
  });
}

bool RenderSettings::fog = false;
Color RenderSettings::fogColor{0.5f, 0.5f, 0.5f, 1};
float RenderSettings::fogDensity = 0.01f;
FogMode RenderSettings::fogMode = FogMode::ExponentialSquared;
float RenderSettings::fogStartDistance = 0;
float RenderSettings::fogEndDistance = 300;
Color RenderSettings::ambientSkyColor{0.21f, 0.23f, 0.26f, 1};
Color RenderSettings::ambientEquatorColor{0.11f, 0.12f, 0.13f, 1};
Color RenderSettings::ambientGroundColor{0.05f, 0.04f, 0.03f, 1};
float RenderSettings::ambientIntensity = 1;
std::shared_ptr<Material> RenderSettings::skybox;
Handle<Light> RenderSettings::sun;

void RenderSettings::Reset() {
  fog = false;
  fogColor = {0.5f, 0.5f, 0.5f, 1};
  fogDensity = 0.01f;
  fogMode = FogMode::ExponentialSquared;
  ambientSkyColor = {0.21f, 0.23f, 0.26f, 1};
  ambientEquatorColor = {0.11f, 0.12f, 0.13f, 1};
  ambientGroundColor = {0.05f, 0.04f, 0.03f, 1};
  ambientIntensity = 1;
  skybox.reset();
  sun = {};
}

namespace {
int g_quality = 1;
}
int QualitySettings::vSyncCount = 1;
bool QualitySettings::shadows = true;
float QualitySettings::shadowDistance = 60;
int QualitySettings::antiAliasing = 0;

const std::vector<std::string>& QualitySettings::names() {
  static const std::vector<std::string> n = {"Low", "Medium", "High", "Ultra"};
  return n;
}
int QualitySettings::GetQualityLevel() { return g_quality; }
void QualitySettings::SetQualityLevel(int level) {
  const int last = static_cast<int>(names().size()) - 1;
  g_quality = level < 0 ? 0 : (level > last ? last : level);
}
void QualitySettings::Reset() {
  g_quality = 1;
  vSyncCount = 1;
  shadows = true;
  shadowDistance = 60;
  antiAliasing = 0;
}

int Screen::width = 1280;
int Screen::height = 720;
bool Screen::fullScreen = false;

}  // namespace engine
