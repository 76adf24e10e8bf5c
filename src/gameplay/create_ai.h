#pragma once
// The pedestrian spawner: every InstantiateTime seconds it tries to place a copy of a
// random template on the walkable ground within 150 m of itself, away from other
// pedestrians, while fewer than maxHumans are alive.
//
// Lifetime: one per scene, reachable through `manager` while it exists.
#include <vector>

#include "engine/object.h"
#include "engine/template.h"

namespace gravelon {

class CreateAI : public engine::Component {
 public:
  static CreateAI* manager;

  float InstantiateTime = 2;  // seconds between attempts
  float offsetDistance = 25;  // kept with the others' settings; no rule reads it
  bool createHumans = true;
  float humanTimer = 0;  // seconds to the next attempt
  int maxHumans = 8;
  std::vector<const engine::Template*> humansPrefabs;  // not owned; outlive the spawner
  int currentHumans = 0;  // spawned and not yet destroyed by the far rule

  // One attempt with `AIHuman`; the new pedestrian, or null when the attempt is skipped.
  engine::Entity* CeateAIHuman(const engine::Template& AIHuman);

  void OnCreated() override;
  void OnFrame() override;
  void OnDestroyed() override;
};

// Search radii shared by the spawn and relocation rules, metres.
inline constexpr float kPedestrianSpawnRadius = 150;
inline constexpr float kPedestrianCrowdingRadius = 25;
// Whether a collider tagged "Human" lies within the crowding radius of `point`.
bool PedestrianNear(const glm::vec3& point);

}  // namespace gravelon
