#include "content/test_track.h"

#include <cmath>
#include <string>

#include "engine/object.h"
#include "engine/physics/collider.h"

namespace content {
namespace {

// Ground is laid in tiles of at most this size: Bullet's ray against one huge box is
// off by centimetres, which the wheels feel as bumps.
constexpr float kTile = 40;

engine::PhysicsMaterial Ground(const char* name, float friction) {
  engine::PhysicsMaterial m;
  m.name = name;
  m.friction = friction;
  return m;
}

engine::Entity& Slab(engine::Entity& parent, const std::string& name, const glm::vec3& at,
                     const glm::vec3& size, const engine::PhysicsMaterial& material,
                     float pitch = 0) {
  engine::Entity& o = parent.AddChild(name);
  o.transform().localPosition = at;
  o.transform().set_localEulerAngles({pitch, 0, 0});
  auto& box = o.Add<engine::BoxCollider>();
  box.set_size(size);
  box.set_material(material);
  return o;
}

// A flat area of tiles, its top at y = 0, from `min` to `max` (x, z).
void Area(engine::Entity& parent, const std::string& name, glm::vec2 min, glm::vec2 max,
          const engine::PhysicsMaterial& material) {
  const int nx = static_cast<int>(std::ceil((max.x - min.x) / kTile));
  const int nz = static_cast<int>(std::ceil((max.y - min.y) / kTile));
  const float sx = (max.x - min.x) / nx, sz = (max.y - min.y) / nz;
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < nz; ++j)
      Slab(parent, name, {min.x + (i + 0.5f) * sx, -0.5f, min.y + (j + 0.5f) * sz}, {sx, 1, sz},
           material);
}

// A plank rising toward +Z from `foot` at `degrees`, `length` long along its top.
void Incline(engine::Entity& parent, const std::string& name, const glm::vec3& foot, float width,
             float length, float degrees, const engine::PhysicsMaterial& material) {
  const float a = glm::radians(degrees);
  const glm::vec3 topCentre =
      foot + glm::vec3(0, length / 2 * std::sin(a), length / 2 * std::cos(a));
  const glm::vec3 normal(0, std::cos(a), -std::sin(a));
  Slab(parent, name, topCentre - normal * 0.5f, {width, 1, length}, material, -degrees);
}

}  // namespace

void BuildTestTrack(engine::Scene& scene, const glm::vec3& origin) {
  using namespace track;
  engine::Entity& root = scene.CreateRoot("TestTrack");
  root.transform().localPosition = origin;
  const auto asphalt = Ground("Asphalt", 0.6f);
  Area(root, "Apron", kApronMin, kApronMax, asphalt);
  Area(root, "Straight", {-10, kApronMax.y}, {10, kStraightLength}, asphalt);
  const glm::vec2 lowGrip(kLowGripCentre.x, kLowGripCentre.z);
  Area(root, "LowGrip", lowGrip - kLowGripHalfSize, lowGrip + kLowGripHalfSize,
       Ground("LowGrip", kLowGripFriction));
  Incline(root, "Ramp", kRampFoot, 8, kRampHeight / std::sin(glm::radians(15.0f)), 15, asphalt);
  Incline(root, "Slope", kSlopeFoot, 16, 60, kSlopeDegrees, asphalt);
}

}  // namespace content
