#pragma once
// The five looks of the game scene (day, evening, night, rain, snow) and the
// WeatherManager that applies the stored one; the rain and snow effect objects sit under
// the root "Weather", hidden until their preset shows them.
#include "engine/object.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"
#include "gameplay/weather_manager.h"

namespace content::game {

gravelon::WeatherManager& AddWeather(engine::Scene& scene, engine::Light& sun);

}  // namespace content::game
