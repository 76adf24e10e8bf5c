#pragma once
// Triangle meshes, built procedurally (boxes, cylinders, ...). `version` grows with each
// change so a renderer knows when to upload again.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Mesh {
  std::string name;
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uv;
  std::vector<std::uint32_t> indices;  // triangles
  std::uint64_t version = 1;

  glm::vec3 boundsMin() const;
  glm::vec3 boundsMax() const;
  // Adds another mesh's triangles, moved by `offset`.
  void Append(const Mesh& other, const glm::vec3& offset = glm::vec3(0.0f));

  // Standard shapes, centred on the origin.
  static std::shared_ptr<Mesh> Box(const glm::vec3& size);
  // Axis along X (a wheel); `segments` around.
  static std::shared_ptr<Mesh> Cylinder(float radius, float width, int segments = 24);
  static std::shared_ptr<Mesh> Sphere(float radius, int rings = 12, int segments = 24);
  // A flat rectangle in the XZ plane facing up.
  static std::shared_ptr<Mesh> Plane(float sizeX, float sizeZ);
};

}  // namespace engine
