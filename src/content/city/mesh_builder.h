#pragma once
// Appending simple pieces to a merged mesh: flat rectangles cut into tiles of similar
// size (so that wheel rays meet even triangles), the sides of a raised rectangle, and
// boxes at any pose. Metres; faces wind as the engine's Mesh::Box does.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/mesh.h"

namespace content::city {

// A horizontal rectangle from `min` to `max` (x, z) at height `y`, facing up, cut into
// tiles no longer than `tile` on either side.
void AddFlatRect(engine::Mesh& mesh, glm::vec2 min, glm::vec2 max, float y, float tile);
// The four vertical faces around a rectangle from height `y0` up to `y1`, facing out.
void AddRectSides(engine::Mesh& mesh, glm::vec2 min, glm::vec2 max, float y0, float y1, float tile);
// A box of `size` centred at `centre`, turned by `eulerDegrees`.
void AddBox(engine::Mesh& mesh, const glm::vec3& centre, const glm::vec3& size,
            const glm::vec3& eulerDegrees = glm::vec3(0));
// A quad with corners in order around it, facing `normal`.
void AddQuad(engine::Mesh& mesh, const glm::vec3 (&corners)[4], const glm::vec3& normal);

}  // namespace content::city
