#pragma once
// The city's pedestrians: three templates, all named "Pedestrian" (figures of boxes in
// different clothes, each with its walk cycle, its ragdoll and a death cry), and the
// spawner that places them.
#include <vector>

#include "engine/scene.h"
#include "engine/template.h"

namespace content::game {

// Built once; they live as long as the program.
const std::vector<const engine::Template*>& PedestrianPrefabs();
// A child "Pedestrians" of `parent` carrying the scene's CreateAI spawner.
engine::Entity& AddPedestrianSpawner(engine::Entity& parent);

}  // namespace content::game
