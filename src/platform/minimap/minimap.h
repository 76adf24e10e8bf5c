#pragma once
// The minimap overlay: the road map from above around its target, turned so that the
// target's heading points up, with the target's arrow in the middle and icons for the
// places registered (challenges, ...). It paints a small texture that a raw image shows,
// every few frames. Distances in metres.
#include <memory>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/object.h"
#include "engine/texture.h"
#include "engine/ui/graphic.h"
#include "platform/traffic/road_graph.h"

namespace platform {

class Minimap : public engine::Component {
 public:
  struct Icon {
    std::string name;  // "Challenge", "SpeedCamera", ...
    engine::Handle<engine::Entity> object;
    engine::Color color{1, 0.55f, 0.1f, 1};
  };
  engine::Handle<engine::Entity> target;  // usually the player's vehicle
  bool iconsFaceUp = true;
  float radius = 150;  // metres of the world from the centre to the map's edge
  int size = 160;      // texture pixels per side
  int framesPerPaint = 3;
  const traffic::RoadGraph* roads = nullptr;  // outlives the scene (built once)
  engine::RawImage* image = nullptr;          // shows the painted texture
  std::vector<Icon> icons;

  void SetTarget(engine::Entity* object) { target.Reset(object); }
  // Paints the texture now.
  void Paint();
  const std::shared_ptr<engine::Texture2D>& texture() const { return texture_; }

  void OnFrame() override;

 private:
  std::shared_ptr<engine::Texture2D> texture_;
  int frame_ = 0;
};

}  // namespace platform
