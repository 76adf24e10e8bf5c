#pragma once
// The sun's (or moon's) lens flare: its tint and strength. The weather sets it.
#include "engine/color.h"
#include "engine/object.h"

namespace platform {

struct LensFlare {
  std::string name;
  engine::Color color = engine::Color::white();
  float brightness = 1;
};

class LensFlareHolder : public engine::Component {
 public:
  LensFlare flare;
};

}  // namespace platform
