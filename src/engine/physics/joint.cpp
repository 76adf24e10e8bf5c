/*
 * Passes a joint's activation, deactivation and rebuild on to the current physics world, and does
 * nothing when no engine exists.
 */
#include "engine/physics/joint.h"

#include "engine/engine.h"
#include "engine/physics/physics_world.h"

namespace engine {

void Joint::OnActivated() {
  if (Engine::exists()) CurrentPhysicsWorld().AddJoint(*this);
}

void Joint::OnDeactivated() {
  if (Engine::exists()) CurrentPhysicsWorld().RemoveJoint(*this);
}

void Joint::Rebuild() {
  if (Engine::exists()) CurrentPhysicsWorld().RebuildJoint(*this);
}

}  // namespace engine
