#pragma once
// The city's shared materials, made once per process. The weather writes its reflection
// and specular settings on them (they are the weather's material list), so every
// renderer of the city sees one change.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/material.h"

namespace content::city {

// By name: "Asphalt", "Sidewalk", "Grass", "BuildingA", "Windows", "LampGlow", ...
const std::map<std::string, std::shared_ptr<engine::Material>>& CityMaterials();
std::shared_ptr<engine::Material> CityMaterial(const std::string& name);
// The surfaces that look wet in the rain and dusted in the snow.
std::vector<std::shared_ptr<engine::Material>> WeatherMaterials();

}  // namespace content::city
