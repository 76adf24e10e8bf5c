/*
 * Appends a quad to the triangle soup as two triangles sharing the diagonal from a to c.
 */
#include "platform/navigation/navigation_mesh.h"

namespace platform::navigation {

void WalkableGeometry::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                               const glm::vec3& d) {
  const int first = static_cast<int>(vertices.size());
  vertices.insert(vertices.end(), {a, b, c, d});
  // With 4 vertices already stored, this adds 4 5 6 and 4 6 7.
  triangles.insert(triangles.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

}  // namespace platform::navigation
