/*
 * Turns the stored weather index into one preset and pushes it into the scene-wide lighting, the
 * sun and the shared materials. Apply runs as the manager wakes and publishes it through the
 * static pointer; CreateLights reads that pointer later, on its first frame, to decide whether its
 * lamps show.
 */
#include "gameplay/weather_manager.h"

#include "core/device_store.h"
#include "engine/log.h"
#include "engine/transform.h"

namespace gravelon {
namespace {

// The materials are shared by every load of the scene: each look starts from the colour
// and gloss the material was made with, kept under names of its own.
void ApplyGround(engine::Material& m, const Weather& p) {
  // Captured once per material: taken again on a later load, the base would be an already tinted
  // colour, and the tint would build up from load to load.
  if (!m.HasProperty("_BaseColor")) {
    m.SetColor("_BaseColor", m.GetColor("_Color"));
    m.SetFloat("_BaseGlossiness", m.GetFloat("_Glossiness"));
  }
  const engine::Color base = m.GetColor("_BaseColor");
  // With a base of 0.4, a tint of 1 at alpha 0.5 and wetness 1, dry is 0.65 and the channel
  // becomes (0.4 + 0.6 * 0.5) * 0.65 = 0.455. Alpha 0 and wetness 0 give the base back unchanged.
  const float t = p.groundTint.a, dry = 1 - 0.35f * p.wetness;
  auto mix = [&](float a, float b) { return (a + (b - a) * t) * dry; };
  m.SetColor("_Color", {mix(base.r, p.groundTint.r), mix(base.g, p.groundTint.g),
                        mix(base.b, p.groundTint.b), base.a});
  const float gloss = m.GetFloat("_BaseGlossiness");
  // A base gloss of 0.25 at wetness 0.5 gives 0.25 + 0.6 * 0.5 = 0.55.
  m.SetFloat("_Glossiness", gloss + (0.85f - gloss) * p.wetness);
}

// Both the on and the off case are written, because a shared material may still carry the switches
// of the look applied before.
void ApplyMaterial(engine::Material& m, const WeatherMaterial& w) {
  if (w.enableReflection) {
    m.SetFloat("_Reflection", 1);
    m.SetColor("_ReflectionColor", w.reflectionColor);
    m.SetFloat("_ReflectionAmount", w.reflectionAmount);
    m.EnableKeyword("REFLECTION");
  } else {
    m.SetFloat("_Reflection", 0);
    m.DisableKeyword("REFLECTION");
  }
  if (w.enableSpecular) {
    m.SetFloat("_Specular", 1);
    m.SetColor("_SpecularColor", w.SpecularColor);
    m.SetFloat("_SpecularBrightness", w.SphericalBrightness);
    m.SetFloat("_SpecularSmoothness", w.SphericalSmoothness);
    m.SetVector("_SpecularTex_ST", {w.SphericalTiling.x, w.SphericalTiling.y, 0, 0});
    m.SetTexture("_SpecularTex", w.SpecularTexture);
    m.EnableKeyword("SPECULAR");
  } else {
    m.SetFloat("_Specular", 0);
    m.DisableKeyword("SPECULAR");
  }
}

}  // namespace

void WeatherManager::Apply() {
  manage = this;
  int index = DeviceStore::ReadInt("CurrentGameWeather", 0);
  // Checked before the cast and the array access: a stored -1 or 5 would index outside the
  // presets.
  if (index < 0 || index >= kPresets) {
    engine::log::Warning("stored weather {} is not a preset: the day is applied", index);
    index = 0;
  }
  currentWeather = index;
  gameWeather = static_cast<GameWeather>(index);
  const Weather& p = weathers[index];
  if (p.weaterEffect) p.weaterEffect->SetActive(true);
  engine::SceneLighting::skybox = p.skyboxe;
  engine::SceneLighting::ambientSky = p.skyColor;
  engine::SceneLighting::ambientHorizon = p.equatorColor;
  engine::SceneLighting::ambientGround = p.groundColor;
  engine::SceneLighting::fogColor = p.fogColor;
  engine::SceneLighting::fogDensity = p.fogDensity;
  engine::SceneLighting::fogMode = engine::FogMode::ExponentialSquared;
  // ShadeShadow reads current(), so currentWeather has to be set before this call.
  if (fastShadow) ShadeShadow(*fastShadow);
  if (directLight) {
    directLight->transform().set_localEulerAngles(p.sunAngles);
    directLight->color = p.sunColor;
    directLight->intensity = p.sunIntensity;
    directLight->shadowStrength = p.sunShadowStrength;
    if (auto* holder = directLight->entity().Get<platform::LensFlareHolder>())
      holder->flare = p.lightFlare;
    engine::SceneLighting::sun = directLight;
  }
  for (const auto& m : weatherMats)
    if (m) {
      ApplyMaterial(*m, p.weatherMaterial);
      ApplyGround(*m, p);
    }
  for (const auto& m : glowMats)
    if (m) m->SetColor("_EmissionColor", p.nightGlow);
}

void WeatherManager::ShadeShadow(engine::Material& shadow) const {
  engine::Color c = current().shadowColor;
  c.a = current().shadowIntensity;
  shadow.SetColor("_Color", c);
}

void WeatherManager::OnDestroyed() {
  // A newer manager may already have taken the pointer; only the one it names may clear it.
  if (manage == this) manage = nullptr;
}

void CreateLights::OnFirstFrame() {
  const auto& children = entity().children();
  if (children.empty()) return;
  // Without a manager the lights are hidden, as by day.
  const bool on = WeatherManager::manage && WeatherManager::manage->LightsOn();
  children.front()->SetActive(on);
}

}  // namespace gravelon
