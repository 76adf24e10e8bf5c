#pragma once
// The city's pedestrians: three templates (figures of boxes in different clothes, each
// with its walk cycle, its ragdoll and a death cry) and the spawner that places them.
#include <vector>

#include "engine/prefab.h"
#include "engine/scene.h"

namespace content::game {

// Built once; they live as long as the program.
const std::vector<const engine::Prefab*>& PedestrianPrefabs();
// A child "Pedestrians" of `parent` carrying the scene's CreateAI spawner.
engine::GameObject& AddPedestrianSpawner(engine::GameObject& parent);

}  // namespace content::game
