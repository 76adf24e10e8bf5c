#pragma once
// Static entry points to the current engine's physics server: queries and the layer
// collision matrix. Distances in metres; directions need not be unit length.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/physics/physics_queries.h"
#include "engine/physics/physics_types.h"

namespace engine {

class PhysicsServer;

class Physics {
 public:
  static PhysicsServer& server();

  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit,
                      float maxDistance = 1e9f, int layerMask = kAllLayers,
                      bool hitTriggers = false);
  static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance = 1e9f, int layerMask = kAllLayers,
                                            bool hitTriggers = false);
  static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                         RaycastHit* hit, float maxDistance = 1e9f, int layerMask = kAllLayers,
                         bool hitTriggers = false);
  // Each collider once, however many of its parts overlap.
  static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                              int layerMask = kAllLayers, bool hitTriggers = false);

  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace engine
