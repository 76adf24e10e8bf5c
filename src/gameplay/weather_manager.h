#pragma once
// Dresses the game scene in one of five looks chosen before it loads (DeviceStore
// "CurrentGameWeather"): the effect object (rain, snow), the sky, the ambient light, the
// fog colour and density (whether fog is on is the quality setting's), the blob shadow's
// colour and strength, the sun's flare, and the reflection and specular settings of the
// city's shared materials. Applied once, when created. The sun's direction, colour and
// strength, the night glow of lamps and windows and the headlights are part of each
// preset too, since a night needs them.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/color.h"
#include "engine/material.h"
#include "engine/object.h"
#include "engine/render/renderer.h"
#include "engine/texture.h"
#include "platform/flare/lens_flare.h"

namespace gravelon {

enum class GameWeather { Day = 0, Evening = 1, Night = 2, Rain = 3, Snow = 4 };

struct WeatherMaterial {
  bool enableReflection = false;
  engine::Color reflectionColor = engine::Color::white();
  float reflectionAmount = 0;
  bool enableSpecular = false;
  std::shared_ptr<engine::Texture2D> SpecularTexture;
  engine::Color SpecularColor = engine::Color::white();
  float SphericalBrightness = 0;
  float SphericalSmoothness = 0;
  glm::vec2 SphericalTiling{0.1f, 0.1f};
};

struct Weather {
  std::string name;
  engine::Entity* weaterEffect = nullptr;  // shown when applied; placed hidden
  std::shared_ptr<engine::Material> skyboxe;
  engine::Color skyColor, equatorColor, groundColor;
  platform::LensFlare lightFlare;
  engine::Color shadowColor = engine::Color::black();
  float shadowIntensity = 0.6f;
  WeatherMaterial weatherMaterial;
  engine::Color fogColor;
  float fogDensity = 0.01f;
  // The sun or moon: where it stands (Euler degrees), its colour and strength, and how
  // dark its shadows fall (an overcast sky softens them).
  glm::vec3 sunAngles{50, -30, 0};
  engine::Color sunColor = engine::Color::white();
  float sunIntensity = 1;
  float sunShadowStrength = 1;
  // Lit after dark: the materials' "_EmissionColor" (windows, lamps) and the headlights.
  engine::Color nightGlow = engine::Color::black();
  bool headLights = false;
  // The ground's look: mixed toward `groundTint` by its alpha (snow lies white), and how
  // wet it is (0 dry; 1 dark and glossy).
  engine::Color groundTint{1, 1, 1, 0};
  float wetness = 0;
};

class WeatherManager : public engine::Component {
 public:
  static constexpr int kPresets = 5;
  static inline WeatherManager* manage = nullptr;

  GameWeather gameWeather = GameWeather::Day;
  engine::Light* directLight = nullptr;
  std::shared_ptr<engine::Material> fastShadow;  // the blob shadows' shared material
  std::array<Weather, kPresets> weathers;
  std::vector<std::shared_ptr<engine::Material>> weatherMats;
  std::vector<std::shared_ptr<engine::Material>> glowMats;  // take the preset's nightGlow
  int currentWeather = 0;

  const Weather& current() const { return weathers[currentWeather]; }
  // Street lights and headlights are on (night, rain, snow).
  bool LightsOn() const { return currentWeather >= static_cast<int>(GameWeather::Night); }

  // Reads the stored choice and applies it (when created: the engine wakes the scene's
  // objects after its builder has filled the presets).
  void Apply();
  // Gives a blob-shadow material this preset's shadow colour and strength (alpha).
  void ShadeShadow(engine::Material& shadow) const;
  void OnCreated() override { Apply(); }
  void OnDestroyed() override;
};

// On a group of lights: on its first frame shows its first child at night, in the rain
// and in the snow, and hides it for the day and the evening.
class CreateLights : public engine::Component {
 public:
  void OnFirstFrame() override;
};

}  // namespace gravelon
