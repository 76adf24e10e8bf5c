#pragma once
// The sun's (or moon's) lens flare: its tint and strength. The weather sets it; the
// holder hands it to the light on its entity, which the renderer draws the flare for.
#include <string>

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

  void OnLateFrame() override;
  void OnDeactivated() override;
};

}  // namespace platform
