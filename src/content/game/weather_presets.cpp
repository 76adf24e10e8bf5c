/*
 * Fills the WeatherManager's table with five weathers, at the index of their GameWeather value. An
 * entry sets sky, ambient colours, fog, sun, flare and whatever else sets that weather apart; a
 * field not assigned keeps the default of Weather. Rain and Snow also point to particle effects
 * built here as inactive children. No weather is chosen here: the game scene later reads the
 * current one to set the headlights and shade the shadow of a spawned vehicle.
 */
#include "content/game/weather_presets.h"

#include "content/city/city_materials.h"
#include "engine/render/weather_particles.h"

namespace content::game {
namespace {

using engine::Color;
using gravelon::GameWeather;
using gravelon::Weather;

// A separate material per weather. All five presets leave `exposure` at 1, so their skies differ
// by colour alone.
std::shared_ptr<engine::Material> Sky(const char* name, Color top, Color horizon, Color ground,
                                      float exposure = 1) {
  auto m = std::make_shared<engine::Material>(name, "Skybox/Procedural");
  m->SetColor("_SkyTint", top);
  m->SetColor("_HorizonColor", horizon);
  m->SetColor("_GroundColor", ground);
  m->SetFloat("_Exposure", exposure);
  return m;
}

engine::Entity& Effect(engine::Entity& root, const char* name,
                       engine::WeatherParticles::Kind kind) {
  auto& o = root.AddChild(name);
  auto& p = o.Add<engine::WeatherParticles>();
  p.kind = kind;
  // Rain keeps the component's own defaults; snow replaces them with its own count, speed, length
  // and colour.
  if (kind == engine::WeatherParticles::Kind::Snow) {
    p.count = 5000;
    p.fallSpeed = 1.6f;
    p.dropLength = 3;
    p.color = {1, 1, 1, 0.85f};
  }
  // Starts off, so nothing falls until the effect is switched on for its weather.
  o.SetActive(false);
  return o;
}

}  // namespace

gravelon::WeatherManager& AddWeather(engine::Scene& scene, engine::Light& sun) {
  auto& root = scene.CreateRoot("Weather");
  auto& rain = Effect(root, "Rain", engine::WeatherParticles::Kind::Rain);
  auto& snow = Effect(root, "Snow", engine::WeatherParticles::Kind::Snow);
  auto& w = root.Add<gravelon::WeatherManager>();
  // Kept as a pointer, so the light must live as long as the manager.
  w.directLight = &sun;
  w.weatherMats = city::WeatherMaterials();
  // The scene calls this before the city is built, so the materials are asked for by name and not
  // taken from the city's objects.
  w.glowMats = {city::CityMaterial("Windows"), city::CityMaterial("LampGlow")};

  // A reference into the manager's table, so the assignments below change the entry itself. The
  // other four blocks work the same way.
  Weather& day = w.weathers[static_cast<int>(GameWeather::Day)];
  day.name = "Day";
  day.skyboxe =
      Sky("Sky Day", {0.25f, 0.48f, 0.88f, 1}, {0.72f, 0.82f, 0.95f, 1}, {0.42f, 0.4f, 0.38f, 1});
  day.skyColor = {0.55f, 0.62f, 0.75f, 1};
  day.equatorColor = {0.5f, 0.52f, 0.55f, 1};
  day.groundColor = {0.3f, 0.28f, 0.25f, 1};
  day.fogColor = {0.7f, 0.78f, 0.9f, 1};
  day.fogDensity = 0.0035f;
  // The same angles the game scene gives the sun when it creates it; change both together to keep
  // them equal.
  day.sunAngles = {50, -30, 0};
  day.sunColor = {1, 0.97f, 0.9f, 1};
  day.sunIntensity = 1.1f;
  day.lightFlare = {"Sun", {1, 0.95f, 0.85f, 1}, 1};

  Weather& evening = w.weathers[static_cast<int>(GameWeather::Evening)];
  evening.name = "Evening";
  evening.skyboxe =
      Sky("Sky Evening", {0.2f, 0.25f, 0.5f, 1}, {1, 0.55f, 0.28f, 1}, {0.3f, 0.2f, 0.17f, 1});
  evening.skyColor = {0.45f, 0.4f, 0.5f, 1};
  evening.equatorColor = {0.62f, 0.42f, 0.3f, 1};
  evening.groundColor = {0.22f, 0.16f, 0.13f, 1};
  evening.fogColor = {0.85f, 0.55f, 0.38f, 1};
  evening.fogDensity = 0.0045f;
  // A sun 7 degrees up casts shadows about eight times an object's height (1 / tan 7); Day's 50
  // degrees gives about 0.84 times.
  evening.sunAngles = {7, -70, 0};
  evening.sunColor = {1, 0.58f, 0.3f, 1};
  evening.sunIntensity = 1;
  evening.shadowIntensity = 0.45f;
  evening.lightFlare = {"Low Sun", {1, 0.6f, 0.3f, 1}, 1.3f};
  evening.nightGlow = {0.1f, 0.08f, 0.04f, 1};

  Weather& night = w.weathers[static_cast<int>(GameWeather::Night)];
  night.name = "Night";
  night.skyboxe = Sky("Sky Night", {0.01f, 0.015f, 0.05f, 1}, {0.05f, 0.07f, 0.14f, 1},
                      {0.02f, 0.02f, 0.03f, 1});
  night.skyColor = {0.07f, 0.08f, 0.14f, 1};
  night.equatorColor = {0.06f, 0.06f, 0.09f, 1};
  night.groundColor = {0.02f, 0.02f, 0.03f, 1};
  night.fogColor = {0.03f, 0.04f, 0.08f, 1};
  night.fogDensity = 0.006f;
  // The one directional light serves as the moon too. Its heading of 140 is 170 degrees from Day's
  // -30, so the shadows fall nearly the other way.
  night.sunAngles = {35, 140, 0};
  night.sunColor = {0.55f, 0.62f, 0.85f, 1};
  // A fifth of Day's 1.1, which leaves the scene mostly to the glow colour and the headlights.
  night.sunIntensity = 0.22f;
  night.sunShadowStrength = 0.6f;
  night.shadowIntensity = 0.3f;
  night.lightFlare = {"Moon", {0.6f, 0.7f, 1, 1}, 0.4f};
  night.nightGlow = {0.75f, 0.58f, 0.34f, 1};
  night.headLights = true;

  Weather& wet = w.weathers[static_cast<int>(GameWeather::Rain)];
  wet.name = "Rain";
  // The address of the entity owned by the "Weather" root, not of a local, so it outlasts this
  // function.
  wet.weaterEffect = &rain;
  wet.skyboxe =
      Sky("Sky Rain", {0.33f, 0.36f, 0.4f, 1}, {0.5f, 0.52f, 0.55f, 1}, {0.25f, 0.25f, 0.26f, 1});
  wet.skyColor = {0.36f, 0.38f, 0.42f, 1};
  wet.equatorColor = {0.3f, 0.31f, 0.33f, 1};
  wet.groundColor = {0.17f, 0.17f, 0.18f, 1};
  wet.fogColor = {0.45f, 0.47f, 0.5f, 1};
  // More than three times Day's 0.0035; Snow's 0.014 is four times and the thickest of the five.
  wet.fogDensity = 0.012f;
  wet.sunAngles = {60, -30, 0};
  wet.sunColor = {0.7f, 0.73f, 0.8f, 1};
  wet.sunIntensity = 0.45f;
  wet.sunShadowStrength = 0.3f;
  wet.shadowIntensity = 0.25f;
  wet.lightFlare = {"Overcast", {0.6f, 0.6f, 0.65f, 1}, 0.1f};
  // Rain alone fills `weatherMaterial` and `wetness`; the other weathers leave both at their
  // defaults.
  wet.weatherMaterial.enableReflection = true;
  wet.weatherMaterial.reflectionColor = {0.6f, 0.65f, 0.72f, 1};
  wet.weatherMaterial.reflectionAmount = 0.35f;
  wet.weatherMaterial.enableSpecular = true;
  wet.weatherMaterial.SpecularColor = {0.8f, 0.82f, 0.86f, 1};
  wet.weatherMaterial.SphericalBrightness = 1.2f;
  wet.weatherMaterial.SphericalSmoothness = 0.8f;
  wet.wetness = 1;
  wet.nightGlow = {0.6f, 0.5f, 0.3f, 1};
  wet.headLights = true;

  Weather& white = w.weathers[static_cast<int>(GameWeather::Snow)];
  white.name = "Snow";
  white.weaterEffect = &snow;
  white.skyboxe =
      Sky("Sky Snow", {0.62f, 0.68f, 0.76f, 1}, {0.86f, 0.88f, 0.91f, 1}, {0.8f, 0.8f, 0.82f, 1});
  white.skyColor = {0.7f, 0.72f, 0.78f, 1};
  white.equatorColor = {0.65f, 0.67f, 0.7f, 1};
  white.groundColor = {0.6f, 0.6f, 0.62f, 1};
  white.fogColor = {0.82f, 0.84f, 0.88f, 1};
  white.fogDensity = 0.014f;
  white.sunAngles = {40, -30, 0};
  white.sunColor = {0.9f, 0.92f, 1, 1};
  white.sunIntensity = 0.7f;
  white.sunShadowStrength = 0.15f;
  white.shadowIntensity = 0.35f;
  white.lightFlare = {"Haze", {0.9f, 0.92f, 1, 1}, 0.3f};
  // Set for Snow alone, so the ground keeps the default tint in the other weathers.
  white.groundTint = {0.95f, 0.96f, 1, 0.75f};
  white.nightGlow = {0.5f, 0.42f, 0.25f, 1};
  // Night, Rain and Snow set this, so the lights depend on the weather as well as the hour. The
  // game scene passes it to the player's vehicle on spawning; Day and Evening keep the default.
  white.headLights = true;
  return w;
}

}  // namespace content::game
