/*
 * Fills one name-to-material table on first use and hands out shared pointers into it.
 * CityMaterial looks names up there for the scene builder, and WeatherMaterials picks its surfaces
 * through the same lookup, so a change made through any of these pointers shows wherever that
 * material is drawn. The keys must match the mesh groups' names in the city geometry.
 */
#include "content/city/city_materials.h"

#include "content/vehicles/mesh_kit.h"
#include "engine/log.h"
#include "engine/material.h"
#include "engine/texture.h"

namespace content::city {
namespace {

using engine::Color;

// A challenge's start: light rising from the ground and fading out above head height,
// seen through, so the zone reads from afar without hiding the car inside it.
std::shared_ptr<engine::Material> ZoneGlow() {
  auto material = std::make_shared<engine::Material>("CityZoneGlow", "Unlit/Transparent");
  auto fade = std::make_shared<engine::Texture2D>(1, 32, "CityZoneFade");
  for (int y = 0; y < 32; ++y) {
    const float up = y / 31.0f;
    // Row 0 is the foot of the zone's column, whose v runs from 0 to 1 upward. Alpha falls with
    // the square of the height: 0.85 at y = 0, about 0.23 at y = 15, and 0 at y = 31, so the top
    // has no hard edge.
    fade->SetPixel(0, y, {1, 1, 1, (1 - up) * (1 - up) * 0.85f});
  }
  material->SetColor("_Color", {1, 0.62f, 0.18f, 1});
  material->SetTexture("_MainTex", fade);
  return material;
}

std::map<std::string, std::shared_ptr<engine::Material>> Make() {
  using vehicles::Lamp;
  using vehicles::Plain;
  std::map<std::string, std::shared_ptr<engine::Material>> m;
  // The key stays short while the material's own name gets a prefix: "Asphalt" finds
  // "CityAsphalt".
  auto add = [&](const std::string& name, Color color, float smoothness = 0.1f) {
    m[name] = Plain("City" + name, color, smoothness);
  };
  add("Asphalt", {0.2f, 0.2f, 0.22f, 1}, 0.15f);
  add("Sidewalk", {0.62f, 0.6f, 0.57f, 1});
  add("Paving", {0.7f, 0.62f, 0.52f, 1});
  add("Concrete", {0.55f, 0.55f, 0.56f, 1});
  add("Grass", {0.25f, 0.48f, 0.2f, 1});
  add("Foliage", {0.18f, 0.4f, 0.16f, 1});
  add("Trunk", {0.36f, 0.25f, 0.15f, 1});
  add("Water", {0.12f, 0.3f, 0.42f, 1}, 0.9f);
  add("Marking", {0.92f, 0.92f, 0.9f, 1});
  add("MarkingYellow", {0.95f, 0.78f, 0.2f, 1});
  add("BuildingA", {0.74f, 0.66f, 0.56f, 1});
  add("BuildingB", {0.5f, 0.56f, 0.64f, 1}, 0.3f);
  add("BuildingC", {0.62f, 0.36f, 0.3f, 1});
  add("Roof", {0.3f, 0.3f, 0.32f, 1});
  add("Metal", {0.35f, 0.37f, 0.4f, 1}, 0.5f);
  add("LampHead", {0.25f, 0.25f, 0.27f, 1}, 0.5f);
  add("Props", {0.42f, 0.3f, 0.2f, 1});
  add("Marker", {1, 0.55f, 0.1f, 1});
  m["ZoneGlow"] = ZoneGlow();
  m["Windows"] = Lamp("CityWindows", {0.2f, 0.26f, 0.33f, 1});
  m["LampGlow"] = Lamp("CityLampGlow", {1, 0.85f, 0.55f, 1});
  m["LampGlow"]->SetColor("_EmissionColor", {1, 0.8f, 0.5f, 1});
  return m;
}

}  // namespace

const std::map<std::string, std::shared_ptr<engine::Material>>& CityMaterials() {
  static const auto materials = Make();
  return materials;
}

// An unknown name logs a warning and draws as concrete instead of returning null, so "Concrete"
// must stay in the table: without it, at() throws.
std::shared_ptr<engine::Material> CityMaterial(const std::string& name) {
  const auto& all = CityMaterials();
  auto it = all.find(name);
  if (it != all.end()) return it->second;
  engine::log::Warning("the city has no material {}", name);
  return all.at("Concrete");
}

std::vector<std::shared_ptr<engine::Material>> WeatherMaterials() {
  std::vector<std::shared_ptr<engine::Material>> list;
  for (const char* name : {"Asphalt", "Sidewalk", "Paving", "Concrete", "Grass", "Roof"})
    list.push_back(CityMaterial(name));
  return list;
}

}  // namespace content::city
