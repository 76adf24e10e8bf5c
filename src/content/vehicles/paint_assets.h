#pragma once
// The shared paint resources, drawn procedurally once per process: matcap pairs (a
// lit-sphere image and the cube map it reflects) and pattern textures. Entry 0 of
// each is the plain default every fresh vehicle wears.
#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/texture.h"
#include "vehicles/vehcile_components.h"

namespace content::vehicles {

// Gloss, Pearl, Metallic, Matte, Chrome.
const std::vector<gravelon::Matcaps>& MatcapSet();
// Plain, Racing Stripes, Checker, Carbon, Camo, Dots.
const std::vector<std::shared_ptr<engine::Texture2D>>& PatternSet();

// A child "VehcileComponents" of `parent` holding both sets.
gravelon::VehcileComponents& AddVehcileComponents(engine::Entity& parent);

}  // namespace content::vehicles
