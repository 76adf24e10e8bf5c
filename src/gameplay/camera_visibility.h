#pragma once
// Whether a renderer could be on screen: active, and its mesh's bounding sphere inside
// the view of some enabled camera (within its far plane). What "seen" means for the
// far-object and revival rules.
#include "engine/render/renderer.h"

namespace gravelon {

bool VisibleToAnyCamera(const engine::MeshRenderer& renderer);

}  // namespace gravelon
