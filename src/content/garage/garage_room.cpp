/*
 * Builds the 3D set the garage menu plays in and returns references to the parts that the
 * controller moves or switches. Two sets share one room entity, the normal one active and the
 * decal one hidden, while sun, camera and the two spots are roots of their own. The entities
 * belong to the scene, so the returned references are good only while it keeps them.
 */
#include "content/garage/garage_room.h"

#include "content/garage/studio_set.h"
#include "engine/audio/audio.h"
#include "engine/render/renderer.h"

namespace content {
namespace {

std::shared_ptr<engine::Material> Flat(const char* name, engine::Color color, float gloss = 0) {
  auto m = std::make_shared<engine::Material>(name, "Standard");
  m->set_color(color);
  m->SetFloat("_Glossiness", gloss);
  return m;
}

// The position is the middle of the box: a wall 8 high placed at y 4 stands on y 0.
engine::Entity& Block(engine::Entity& parent, const char* name, glm::vec3 size, glm::vec3 position,
                      std::shared_ptr<engine::Material> material) {
  auto& o = parent.AddChild(name);
  o.transform().localPosition = position;
  auto& r = o.Add<engine::MeshRenderer>();
  r.mesh = engine::Mesh::Box(size);
  r.sharedMaterials = {std::move(material)};
  return o;
}

}  // namespace

GarageRoom BuildGarageRoom(engine::Scene& scene) {
  // These are static values, not part of the scene, so anything set earlier would stay in force if
  // it weren't overwritten here.
  engine::SceneLighting::fog = false;
  engine::SceneLighting::ambientSky = {0.42f, 0.44f, 0.5f, 1};
  engine::SceneLighting::ambientHorizon = {0.26f, 0.26f, 0.28f, 1};
  engine::SceneLighting::ambientGround = {0.12f, 0.11f, 0.1f, 1};

  auto& room = scene.CreateRoot("Garage");
  auto& edit = room.AddChild("EditGarage");
  // A dark, glossy studio floor mirroring the soft boxes overhead; it curves up into the
  // back wall, so the backdrop has no corner behind the vehicle.
  auto floor = Flat("StudioFloor", {0.13f, 0.135f, 0.15f, 1}, 0.75f);
  floor->SetCubemap("_ReflectionTex", StudioReflection());
  floor->SetFloat("_ReflectionAmount", 0.55f);
  auto& cove = edit.AddChild("Floor");
  auto& coveRenderer = cove.Add<engine::MeshRenderer>();
  coveRenderer.mesh = StudioCove(24, 15, 9, 3.5f, 8);
  coveRenderer.sharedMaterials = {floor};
  const auto wall = Flat("Wall", {0.16f, 0.17f, 0.2f, 1});
  const auto stripe = Flat("Stripe", {0.96f, 0.62f, 0.08f, 1});
  Block(edit, "LeftWall", {0.3f, 8, 30}, {-12, 4, 0}, wall);
  Block(edit, "RightWall", {0.3f, 8, 30}, {12, 4, 0}, wall);
  // Spans x -12 to 12, while the walls' inner faces are at 11.85, so its ends sit inside the walls
  // and leave no gap.
  Block(edit, "Stripe", {24, 0.4f, 0.32f}, {-0.0f, 6.6f, 8.8f}, stripe);
  auto& plinth = Block(edit, "Turntable", {6.5f, 0.08f, 6.5f}, {0, 0.04f, 0},
                       Flat("Turntable", {0.14f, 0.14f, 0.16f, 1}, 0.6f));
  // Swaps the box for a disc of the same width and thickness. The quarter turn below lays it flat,
  // as the cylinder's axis runs along x.
  plinth.Get<engine::MeshRenderer>()->mesh = engine::Mesh::Cylinder(3.25f, 0.08f, 64);
  plinth.transform().set_localEulerAngles({0, 0, 90});
  // The turntable's edge glows in the studio's accent colour.
  auto glow = std::make_shared<engine::Material>("TurntableGlow", "Unlit");
  glow->set_color({0.96f, 0.62f, 0.08f, 1});
  auto& ring = edit.AddChild("TurntableRing");
  // The disc's top is at 0.08, so the ring floats 0.005 above it and the two surfaces don't
  // flicker through each other.
  ring.transform().localPosition = {0, 0.085f, 0};
  auto& ringRenderer = ring.Add<engine::MeshRenderer>();
  ringRenderer.mesh = FlatRing(3.16f, 3.25f);
  ringRenderer.sharedMaterials = {glow};
  ringRenderer.castShadows = false;
  // A dark, empty set for decal painting: nothing distracts from the body.
  auto& decal = room.AddChild("DecalGarage");
  Block(decal, "Floor", {30, 0.2f, 30}, {0, -0.1f, 0}, Flat("DecalFloor", {0.1f, 0.1f, 0.12f, 1}));
  decal.SetActive(false);

  auto& sun = scene.CreateRoot("Sun");
  sun.transform().set_localEulerAngles({55, -35, 0});
  auto& sunLight = sun.Add<engine::Light>();
  sunLight.type = engine::Light::Type::Directional;
  sunLight.intensity = 0.9f;
  sunLight.shadows = true;
  engine::SceneLighting::sun = &sunLight;
  // The lamps hang on the room, not on either set, so they keep shining when the sets are
  // switched.
  for (int i = 0; i < 2; ++i) {
    auto& lamp = room.AddChild(i ? "LampRight" : "LampLeft");
    lamp.transform().localPosition = {i ? 4.0f : -4.0f, 6.5f, -2};
    auto& l = lamp.Add<engine::Light>();
    l.type = engine::Light::Type::Point;
    l.range = 16;
    l.intensity = 1.4f;
    l.color = {1, 0.95f, 0.85f, 1};
  }

  auto& spot = scene.CreateRoot("VehicleSpot");
  auto& riderSpot = scene.CreateRoot("RiderSpot");
  riderSpot.transform().localPosition = {2.8f, 0, 1.2f};
  riderSpot.transform().set_localEulerAngles({0, -120, 0});

  auto& camera = scene.CreateRoot("Main Camera");
  camera.tag = "MainCamera";
  auto& cam = camera.Add<engine::Camera>();
  cam.fieldOfView = 50;
  cam.farClipPlane = 200;
  cam.backgroundColor = {0.05f, 0.06f, 0.08f, 1};
  camera.Add<engine::AudioListener>();
  auto& orbit = camera.Add<platform::OrbitCamera>();
  // The camera circles the spot, not a vehicle, so the target stays valid when the vehicle on it
  // is replaced.
  orbit.target = &spot.transform();

  // Filled by position. The two sets have the same type, so swapping them would still compile.
  return {spot.transform(), orbit, edit, decal, riderSpot.transform()};
}

}  // namespace content
