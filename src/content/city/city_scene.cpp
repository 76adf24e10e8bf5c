#include "content/city/city_scene.h"

#include <cmath>
#include <cstdint>

#include "content/city/city_geometry.h"
#include "content/city/city_layout.h"
#include "content/city/city_materials.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/transform.h"
#include "gameplay/weather_manager.h"

namespace content::city {
namespace {

engine::MeshRenderer& Draw(engine::Entity& parent, const std::string& name,
                           std::shared_ptr<engine::Mesh> mesh, const std::string& material) {
  auto& object = parent.AddChild(name);
  auto& renderer = object.Add<engine::MeshRenderer>();
  renderer.mesh = std::move(mesh);
  renderer.sharedMaterials = {CityMaterial(material)};
  return renderer;
}

// An open tube standing on the ground, its texture's rows running from the foot (v 0)
// to the top (v 1); drawn from both sides as every transparent surface is.
std::shared_ptr<engine::Mesh> ZoneColumn(float radius, float height) {
  auto m = std::make_shared<engine::Mesh>();
  m->name = "ZoneColumn";
  constexpr int kSegments = 32;
  for (int i = 0; i <= kSegments; ++i) {
    const float a = 2.0f * 3.14159265f * i / kSegments;
    const glm::vec3 out(std::cos(a), 0, std::sin(a));
    for (int top = 0; top < 2; ++top) {
      m->vertices.push_back(out * radius + glm::vec3(0, top ? height : 0.0f, 0));
      m->normals.push_back(out);
      m->uv.push_back({static_cast<float>(i) / kSegments, static_cast<float>(top)});
    }
  }
  for (std::uint32_t i = 0; i < kSegments; ++i) {
    const std::uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
    m->indices.insert(m->indices.end(), {a, b, c, c, b, d});
  }
  return m;
}

engine::Entity& At(engine::Entity& parent, const Place& place) {
  auto& object = parent.AddChild(place.name);
  object.transform().localPosition = place.position;
  object.transform().set_localEulerAngles({0, place.yaw, 0});
  return object;
}

engine::BoxCollider& Trigger(engine::Entity& object, const glm::vec3& size,
                             const glm::vec3& centre = glm::vec3(0)) {
  auto& box = object.Add<engine::BoxCollider>();
  box.set_size(size);
  box.set_center(centre);
  box.set_isTrigger(true);
  return box;
}

// What casts no shadow worth the sun's map: the flat ground, and the window bands, which
// stand just proud of the walls that already cast it (and, a band a storey, would have
// the map drawn over dozens of times under each tower).
bool CastsNoShadow(const std::string& material) {
  for (const char* flat :
       {"Asphalt", "Sidewalk", "Paving", "Grass", "Water", "Marking", "MarkingYellow", "Windows"})
    if (material == flat) return true;
  return false;
}

void Static(engine::Entity& city, const CityGeometry& geometry) {
  auto& statics = city.AddChild("Static");
  for (const auto& [material, chunks] : geometry.meshes) {
    auto& group = statics.AddChild(material);
    // The ground and the road lines receive the shadows; buildings, trees, decks and
    // posts cast the sun's.
    for (const auto& mesh : chunks)
      Draw(group, mesh->name, mesh, material).castShadows = !CastsNoShadow(material);
  }
  auto& ground = statics.AddChild("Ground");
  auto& collider = ground.Add<engine::MeshCollider>();
  collider.set_mesh(geometry.ground);
  // Upright boxes share one object (a collider each, offset by its centre): the physics
  // watches every static collider's object for moves, so fewer objects step faster.
  // Turned boxes (ramps) need objects of their own.
  auto& colliders = statics.AddChild("Colliders");
  for (const StaticBox& b : geometry.boxes) {
    engine::Entity* o = &colliders;
    glm::vec3 centre = b.centre;
    if (b.eulerDegrees != glm::vec3(0)) {
      o = &colliders.AddChild(b.name);
      o->transform().localPosition = b.centre;
      o->transform().set_localEulerAngles(b.eulerDegrees);
      centre = glm::vec3(0);
    }
    auto& box = o->Add<engine::BoxCollider>();
    box.set_size(b.size);
    box.set_center(centre);
  }
  Draw(city, "ObjectsLow", geometry.lowObjects, "Props").castShadows = false;
}

void StreetLights(engine::Entity& city, const CityGeometry& geometry) {
  auto& lights = city.AddChild("StreetLights");
  std::vector<engine::Entity*> groups;
  for (int row = 0; row <= kBlocks; ++row) {
    auto& group = lights.AddChild("Row" + std::to_string(row));
    group.Add<gravelon::CreateLights>();
    auto& on = group.AddChild("Lights");
    Draw(on, "Glow", geometry.lampGlow[row], "LampGlow").castShadows = false;
    on.SetActive(false);  // day until the weather says otherwise
    groups.push_back(&on);
  }
  int n = 0;
  for (const StreetLamp& lamp : geometry.lamps) {
    // Every other lamp carries a light: the renderer takes the nearest few anyway.
    if (n++ % 2) continue;
    auto& o = groups[lamp.row]->AddChild("Lamp");
    o.transform().localPosition = lamp.head;
    auto& light = o.Add<engine::Light>();
    light.type = engine::Light::Type::Point;
    light.color = {1, 0.82f, 0.55f, 1};
    light.intensity = 1.6f;
    light.range = 18;
  }
}

void Places(engine::Entity& city) {
  auto& spawns = city.AddChild("SpawnPoints");
  auto& offline = spawns.AddChild("Offline");
  for (const Place& p : OfflineSpawnPoints()) At(offline, p);
  auto& online = spawns.AddChild("Online");
  for (const Place& p : OnlineSpawnPoints()) At(online, p);

  // Where the events' logic will hook in: a post and a gate across the lane for each
  // speed camera, a crate for each score box, a marked zone for each challenge's start.
  auto& events = city.AddChild("Events");
  auto& cameras = events.AddChild("SpeedCameras");
  for (const Place& p : SpeedCameraPlaces()) {
    auto& o = At(cameras, p);
    Trigger(o, {2 * kLaneWidth, 4, 2}, {0, 2, 0});
    auto post = engine::Mesh::Box({0.3f, 5, 0.3f});
    auto& r = Draw(o, "Post", post, "Metal");
    r.entity().transform().localPosition = {kLaneWidth + 1.2f, 2.5f, 0};
  }
  auto& boxes = events.AddChild("ScoreBoxes");
  for (const Place& p : ScoreBoxPlaces()) {
    auto& o = At(boxes, p);
    Trigger(o, {2.5f, 2.5f, 2.5f}, {0, 1.25f, 0});
    auto& r = Draw(o, "Crate", engine::Mesh::Box({1.2f, 1.2f, 1.2f}), "Marker");
    r.entity().transform().localPosition = {0, 1.2f, 0};
  }
  auto& challenges = events.AddChild("Challenges");
  for (const Place& p : ChallengeStartPlaces()) {
    auto& o = At(challenges, p);
    Trigger(o, {8, 3, 8}, {0, 1.5f, 0});
    auto& r = Draw(o, "Zone", ZoneColumn(4, 3.5f), "ZoneGlow");
    r.entity().transform().localPosition = {0, 0.02f, 0};
    r.castShadows = false;
    r.receiveShadows = false;
  }

  const Place lift = LiftPlace();
  auto& liftObject = At(city, lift);
  liftObject.tag = "Lift";
  Trigger(liftObject, {6, 3, 6}, {0, 1.5f, 0});
  auto& deck = liftObject.AddChild("Platform");
  deck.transform().localPosition = {0, 0.1f, 0};
  deck.Add<engine::BoxCollider>().set_size({6.4f, 0.2f, 6.4f});
  Draw(deck, "Mesh", engine::Mesh::Box({6.4f, 0.2f, 6.4f}), "Metal");
}

void Resets(engine::Entity& city) {
  auto& resets = city.AddChild("Resets");
  const float e = CityHalfExtent();
  auto reset = [&](const std::string& name, glm::vec3 centre, glm::vec3 size) {
    auto& o = resets.AddChild(name);
    o.tag = "Reset";
    o.transform().localPosition = centre;
    Trigger(o, size);
  };
  // In the harbour under the water line, past the walls, and far below everything.
  reset("Harbour", {0, kWaterLevel - 2, -e - 250}, {2 * e + 800, 3, 498});
  reset("North", {0, 0, e + 30}, {2 * e + 120, 40, 50});
  reset("East", {e + 30, 0, 0}, {50, 40, 2 * e + 120});
  reset("West", {-e - 30, 0, 0}, {50, 40, 2 * e + 120});
  reset("Below", {0, -30, 0}, {2 * e + 200, 10, 2 * e + 200});
}

}  // namespace

engine::Entity& BuildCity(engine::Scene& scene) {
  const CityGeometry& geometry = BuildCityGeometry();
  auto& city = scene.CreateRoot("City");
  Static(city, geometry);
  StreetLights(city, geometry);
  Places(city);
  Resets(city);
  return city;
}

}  // namespace content::city
