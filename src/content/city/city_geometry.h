#pragma once
// The city's static geometry, built once per process from the layout and shared by every
// later load of the game scene: one merged render mesh per material, the ground's
// triangle-mesh collider, the boxes that collide (buildings, decks, ramps, walls) and
// the street lamps. Nothing here is a scene object; the scene builder makes those.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh.h"

namespace content::city {

struct StaticBox {
  std::string name;
  glm::vec3 centre{0.0f};
  glm::vec3 size{1.0f};
  glm::vec3 eulerDegrees{0.0f};
};

struct StreetLamp {
  glm::vec3 head{0.0f};  // where the light hangs
  int row = 0;           // the road line (along Z) it belongs to: its light group
};

struct CityGeometry {
  // Merged render meshes by material name (see CityMaterials()), each cut into square
  // chunks of the ground (kChunk metres) so that the renderer culls what is out of view
  // and a blob shadow falls on one chunk, not the whole city.
  static constexpr float kChunk = 240;
  std::map<std::string, std::vector<std::shared_ptr<engine::Mesh>>> meshes;
  // Small props (benches, bins, bollards), drawn only at the higher quality levels.
  std::shared_ptr<engine::Mesh> lowObjects;
  // Lamp heads that glow at night, one mesh per light group.
  std::vector<std::shared_ptr<engine::Mesh>> lampGlow;
  // Roads, block tops and curbs as one triangle mesh of similar-size triangles.
  std::shared_ptr<engine::Mesh> ground;
  std::vector<StaticBox> boxes;
  std::vector<StreetLamp> lamps;
};

// Built on the first call; later calls return the same geometry.
const CityGeometry& BuildCityGeometry();

}  // namespace content::city
