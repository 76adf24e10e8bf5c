/*
 * Small helpers that the vehicle builders assemble their shapes from. Compound shapes are made by
 * placing primitive meshes with Pose and merging them through AppendTransformed, and Part then
 * hangs the result on an object with its material. The remaining helpers make a box with a
 * separate texture area for each face, and plain and lamp materials.
 */
#include "content/vehicles/mesh_kit.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/transform.h"

namespace content::vehicles {

engine::MeshRenderer& Part(engine::Entity& parent, const std::string& name,
                           std::shared_ptr<engine::Mesh> mesh,
                           std::shared_ptr<engine::Material> material, const glm::vec3& position,
                           const glm::vec3& eulerDegrees) {
  engine::Entity& object = parent.AddChild(name);
  object.transform().localPosition = position;
  object.transform().localRotation = engine::EulerToQuat(eulerDegrees);
  auto& renderer = object.Add<engine::MeshRenderer>();
  renderer.mesh = std::move(mesh);
  renderer.sharedMaterials = {std::move(material)};
  return renderer;
}

// Rotates about the part's own origin first and then moves it; callers chain poses when they need
// the other order.
glm::mat4 Pose(const glm::vec3& position, const glm::vec3& eulerDegrees) {
  return glm::translate(glm::mat4(1), position) * glm::mat4_cast(engine::EulerToQuat(eulerDegrees));
}

// Indices are shifted by the vertex count before appending: onto a mesh of 24 vertices, index 3
// becomes 27. Normals use only the 3x3 part, so they don't pick up the translation; this holds for
// rotations and even scaling, but uneven scaling would bend them. Missing normals become straight
// up and missing UVs zero, so that each added vertex has an entry in all three arrays.
void AppendTransformed(engine::Mesh& into, const engine::Mesh& part, const glm::mat4& m) {
  const auto base = static_cast<std::uint32_t>(into.vertices.size());
  const glm::mat3 normalMatrix(m);
  for (std::size_t i = 0; i < part.vertices.size(); ++i) {
    into.vertices.push_back(glm::vec3(m * glm::vec4(part.vertices[i], 1)));
    into.normals.push_back(i < part.normals.size() ? glm::normalize(normalMatrix * part.normals[i])
                                                   : glm::vec3(0, 1, 0));
    into.uv.push_back(i < part.uv.size() ? part.uv[i] : glm::vec2(0));
  }
  for (auto index : part.indices) into.indices.push_back(base + index);
  // Marks the mesh's contents as changed.
  ++into.version;
}

std::shared_ptr<engine::Mesh> AtlasBox(const glm::vec3& size) {
  auto box = engine::Mesh::Box(size);
  box->name = "Atlas Box";
  // Box() lays out four vertices per face, faces in order +X, -X, +Y, -Y, +Z, -Z.
  for (std::size_t i = 0; i < box->uv.size(); ++i) {
    // Integer division sorts the faces into three columns and two rows. Face 4 (+Z) gets cell (1,
    // 1), so the middle of its texture, (0.5, 0.5), lands at (0.5, 0.75).
    const int face = static_cast<int>(i / 4);
    const glm::vec2 cell(face % 3, face / 3);
    box->uv[i] = (cell + box->uv[i]) / glm::vec2(3, 2);
  }
  return box;
}

std::shared_ptr<engine::Material> Plain(const std::string& name, engine::Color color,
                                        float smoothness) {
  auto m = std::make_shared<engine::Material>(name, "Standard");
  m->SetColor("_Color", color);
  m->SetFloat("_Glossiness", smoothness);
  return m;
}

std::shared_ptr<engine::Material> Lamp(const std::string& name, engine::Color color) {
  auto m = std::make_shared<engine::Material>(name, "Standard");
  m->SetColor("_Color", color);
  // Black emission with the keyword already on: the lamp starts unlit, and setting the emission
  // colour is enough to light it.
  m->SetColor("_EmissionColor", engine::Color::black());
  m->EnableKeyword("_EMISSION");
  return m;
}

}  // namespace content::vehicles
