/*
 * Counts down between attempts and, when the timer reaches zero, tries one random template.
 * CeateAIHuman snaps a random point to the navigation mesh and gives up if the spot is crowded or
 * the limit is reached. DestroyFarObject lowers currentHumans again through the spawner handle set
 * here.
 */
#include "gameplay/create_ai.h"

#include "engine/game_clock.h"
#include "engine/math_functions.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/random.h"
#include "engine/transform.h"
#include "gameplay/destroy_far_object.h"
#include "platform/navigation/navigation_surface.h"

namespace gravelon {

CreateAI* CreateAI::manager = nullptr;

bool PedestrianNear(const glm::vec3& point) {
  for (engine::Collider* c :
       engine::Physics::OverlapSphere(point, kPedestrianCrowdingRadius, engine::kAllLayers, true))
    if (c->entity().tag == "Human") return true;
  return false;
}

void CreateAI::OnCreated() { manager = this; }

void CreateAI::OnDestroyed() {
  // Another spawner may have taken over the pointer since, and its entry must stay.
  if (manager == this) manager = nullptr;
}

void CreateAI::OnFrame() {
  if (!createHumans || humansPrefabs.empty()) return;
  if (humanTimer == 0) {
    const int pick = engine::Random::Range(0, static_cast<int>(humansPrefabs.size()));
    if (humansPrefabs[pick]) CeateAIHuman(*humansPrefabs[pick]);
    // Restarted even when the attempt placed nothing, so a crowded spot costs a full interval
    // instead of a retry on the next frame.
    humanTimer = InstantiateTime;
  } else {
    humanTimer = engine::math::StepToward(humanTimer, 0, engine::GameClock::frameSeconds());
  }
}

engine::Entity* CreateAI::CeateAIHuman(const engine::Template& AIHuman) {
  auto* surface = platform::navigation::NavigationSurface::current;
  if (!surface || !surface->mesh()) return nullptr;
  const glm::vec3 candidate =
      transform().position() + engine::Random::insideUnitSphere() * kPedestrianSpawnRadius;
  // Empty when no walkable ground lies within the radius of the candidate.
  const auto point = surface->mesh()->NearestPoint(candidate, kPedestrianSpawnRadius);
  if (!point || PedestrianNear(*point) || currentHumans >= maxHumans) return nullptr;
  ++currentHumans;
  engine::Entity& human = AIHuman.Spawn(*point, glm::quat(1, 0, 0, 0));
  // The far rule gives the place back to this spawner, and to no other.
  for (auto* far : human.FindAllInChildren<DestroyFarObject>())
    if (far->human) far->spawner = this;
  return &human;
}

}  // namespace gravelon
