#pragma once
// Whether a mesh renderer can be on screen: its world bounds meet the view of some
// enabled camera (within its near and far clip, at the window's aspect). Cheaper and
// coarser than what a GPU would draw: a renderer hidden behind a wall counts as seen.
#include "engine/render/renderer.h"

namespace gravelon {

bool VisibleToAnyCamera(const engine::MeshRenderer& renderer);
bool VisibleToCamera(const engine::MeshRenderer& renderer, const engine::Camera& camera);

}  // namespace gravelon
