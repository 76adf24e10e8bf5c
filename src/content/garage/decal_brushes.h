#pragma once
// The decal brush shapes of the garage's decal tab, drawn once per process: white
// shapes on transparency, so the brush colour tints them.
#include <memory>
#include <string>
#include <vector>

#include "engine/texture.h"

namespace content::garage {

struct DecalBrushShape {
  std::string name;  // also the brush button's object name
  std::shared_ptr<engine::Texture2D> texture;
};

// Star, Stripes, Flame, Number, Ring.
const std::vector<DecalBrushShape>& DecalBrushShapes();

}  // namespace content::garage
