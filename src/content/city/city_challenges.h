#pragma once
// The city's challenges and event triggers, put into the city built by BuildCity: each
// start zone gets its rules, reward and path, the speed cameras and score boxes notice
// the player, and a beacon marks each start zone from afar.
//
//   City/Events/Challenges/<Name>            start zone (TriggerEvent, EventPath, eventReward)
//   City/Events/Challenges/<Name>/Beacon     the world marker (GameEvents::TargetEvents)
//   City/Events/ChallengePaths/<Name>/Path/{StartPoint,1..N}   checkpoints tagged "CheckPoint"
//   City/Events/ChallengePaths/ExplosionTrial/Zone/Target<n>  the explosion trial's crates
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "content/city/city_layout.h"
#include "engine/object.h"

namespace content::city {

// A checkpoint gate: where its middle stands on the road, the heading through it, and
// how wide it spans.
struct Gate {
  glm::vec3 position{0.0f};
  float yaw = 0;
  float width = 16;
};

struct ChallengeLayout {
  std::string name;  // the start zone's name
  float time = 1;    // s, for the time and explosion trials
  int reward = 2500;
  std::vector<Gate> gates;         // in driving order
  std::vector<glm::vec3> targets;  // the explosion trial's crates
};

// Time trial, parkour trial, explosion trial, in the order of ChallengeStartPlaces().
const std::vector<ChallengeLayout>& ChallengeLayouts();

// Adds the rules and the challenges' paths; returns the beacons, nearest first in the
// order of the start zones. A group or start zone missing from the city throws
// MissingObject (content/named_child.h).
std::vector<engine::Entity*> AddChallenges(engine::Entity& city);

}  // namespace content::city
