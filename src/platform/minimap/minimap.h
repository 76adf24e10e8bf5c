#pragma once
// The minimap overlay's state: the transform it centres on and turns with, whether its
// icons keep facing up, and the icons it shows. Drawing belongs to the UI that shows it.
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/transform.h"

namespace platform {

class Minimap : public engine::Component {
 public:
  struct Icon {
    std::string name;  // "Challenge", "SpeedCamera", ...
    engine::Handle<engine::GameObject> object;
  };
  engine::Handle<engine::GameObject> target;  // usually the player's vehicle
  bool iconsFaceUp = true;
  float radius = 150;  // metres of the world from the centre to the map's edge
  std::vector<Icon> icons;

  void SetTarget(engine::GameObject* object) { target.Reset(object); }
};

}  // namespace platform
