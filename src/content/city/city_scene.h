#pragma once
// Puts the city into a scene under the root "City": its merged meshes, colliders,
// street-light groups, spawn points, event places, the lift and the "Reset" triggers.
// The geometry and materials are made on the first call and shared by later ones.
//
//   City/Static/<material>/<chunk> merged renderers     City/ObjectsLow     small props
//   City/StreetLights/Row<j>      a light group; its first child "Lights" is what night shows
//   City/SpawnPoints/Offline/Point<n>, City/SpawnPoints/Online/Point<n>
//   City/Events/SpeedCameras/SpeedCamera<n>, City/Events/ScoreBoxes/ScoreBox<n>,
//   City/Events/Challenges/{TimeTrial,ParkourTrial,ExplosionTrial}
//   City/Lift (trigger tagged "Lift"), City/Resets/* (triggers tagged "Reset")
#include "engine/object.h"
#include "engine/scene.h"

namespace content::city {

engine::Entity& BuildCity(engine::Scene& scene);

}  // namespace content::city
