/*
 * The null backend's non-inline parts: creation hands out fresh nonzero ids without storing the
 * definitions, and the layer matrix is kept as one 32-bit mask per layer.
 */
#include "engine/physics/physics_server.h"

#include <glm/geometric.hpp>

namespace engine {

BodyId PhysicsServer::CreateBody(const BodyDef&) { return NextId(); }
ShapeId PhysicsServer::AddShape(BodyId, const ShapeDef&) { return NextId(); }
JointId PhysicsServer::CreateJoint(const JointDef&) { return NextId(); }
VehicleId PhysicsServer::CreateVehicle(const VehicleDef&) { return NextId(); }

void PhysicsServer::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || b < 0 || a >= kPhysicsLayerCount || b >= kPhysicsLayerCount) return;
  // Both masks change together, so the matrix stays symmetric and LayersCollide can read either
  // side.
  auto set = [collide](std::uint32_t& mask, int bit) {
    mask = collide ? (mask | (1u << bit)) : (mask & ~(1u << bit));
  };
  set(layerMasks_[a], b);
  set(layerMasks_[b], a);
}

bool PhysicsServer::LayersCollide(int a, int b) const {
  if (a < 0 || b < 0 || a >= kPhysicsLayerCount || b >= kPhysicsLayerCount) return false;
  return (layerMasks_[a] >> b) & 1u;
}

glm::vec3 SuspensionForce(const WheelDef& def, const WheelContact& contact) {
  if (!contact.inContact) return glm::vec3(0.0f);
  // With stiffness 30000, damping 3000 and 0.1 m of compression, a speed of -0.5 m/s gives 3000 -
  // 1500 = 1500 N; at -2 m/s the sum is -3000 and becomes 0.
  float push = def.stiffness * contact.compression + def.damping * contact.compressionSpeed;
  if (push < 0) push = 0;  // a spring holds nothing up, it never pulls the wheel down
  return contact.normal * push;
}

}  // namespace engine
