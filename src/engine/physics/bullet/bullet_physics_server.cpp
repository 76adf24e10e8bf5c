/*
 * Builds the Bullet world behind the engine's PhysicsServer interface, so callers need no Bullet
 * headers.
 */
#include "engine/physics/bullet/bullet_physics_server.h"

#include "engine/physics/bullet/bullet_world.h"

namespace engine {

std::unique_ptr<PhysicsServer> CreateBulletPhysicsServer(const BulletSettings& settings) {
  return std::make_unique<bullet::BulletWorld>(settings);
}

}  // namespace engine
