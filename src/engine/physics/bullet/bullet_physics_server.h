#pragma once
// The physics server on Bullet 3 (single precision). Each step of the engine (0.02 s)
// runs as equal internal sub-steps of at most 1/subStepRate seconds: 150 Hz gives
// three per fixed step, inside the 120-200 Hz that raycast-wheel vehicles need to stay
// stable, and a whole number of them, so every fixed step is stepped alike.
#include <glm/vec3.hpp>
#include <memory>

#include "engine/physics/physics_server.h"

namespace engine {

struct BulletSettings {
  float subStepRate = 150;  // Hz
  glm::vec3 gravity{0, -9.81f, 0};
  int solverIterations = 10;
};

std::unique_ptr<PhysicsServer> CreateBulletPhysicsServer(const BulletSettings& settings = {});

}  // namespace engine
