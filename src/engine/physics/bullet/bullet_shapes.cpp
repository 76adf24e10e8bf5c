/*
 * Turns a shape's definition into the Bullet collision shape held by its record. BuildShape first
 * replaces kinds that cannot work, for want of a mesh or because the body moves, and then builds
 * what is left, with a small sphere as the last resort. Replacements are written back to the
 * record's definition, so later readers see the kind in use.
 */
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include "engine/log.h"
#include "engine/physics/bullet/bullet_convert.h"
#include "engine/physics/bullet/bullet_world.h"
#include "engine/render/mesh.h"

namespace engine::bullet {
namespace {

std::unique_ptr<btCollisionShape> Hull(const ShapeDef& def) {
  auto hull = std::make_unique<btConvexHullShape>();
  // Passing false puts off the bounding box, which would otherwise be recomputed for each vertex.
  // It is computed once below, after the margin is set, because the box includes the margin.
  for (const glm::vec3& v : def.mesh->vertices) hull->addPoint(ToBt(v * def.meshScale), false);
  // Bullet pads a hull by its margin (4 cm by default): keep it close to the mesh.
  hull->setMargin(0.01f);
  hull->recalcLocalAabb();
  return hull;
}

// Fills the record's vertex and index arrays, which must start empty. Bullet reads them in place
// through meshArrays, so all three must outlive the shape and the arrays must not be resized.
// Returns null when no triangle can be used.
std::unique_ptr<btCollisionShape> Triangles(ShapeRecord& r) {
  const ShapeDef& def = r.def;
  const Mesh& mesh = *def.mesh;
  r.vertices.reserve(mesh.vertices.size() * 3);
  for (const glm::vec3& v : mesh.vertices) {
    const glm::vec3 s = v * def.meshScale;
    r.vertices.insert(r.vertices.end(), {s.x, s.y, s.z});
  }
  // Drops a trailing partial triangle: 8 indices give 6, which is two triangles.
  const std::size_t count = mesh.indices.size() / 3 * 3;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t index = mesh.indices[i];
    // An index past the vertices would be read by Bullet as memory: drop the mesh.
    if (index >= mesh.vertices.size()) {
      log::Error("mesh {} has a triangle index past its vertices", mesh.name);
      r.indices.clear();
      break;
    }
    r.indices.push_back(static_cast<int>(index));
  }
  if (r.indices.empty()) return nullptr;
  r.meshArrays = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(r.indices.size() / 3), r.indices.data(), 3 * sizeof(int),
      static_cast<int>(mesh.vertices.size()), r.vertices.data(), 3 * sizeof(float));
  return std::make_unique<btBvhTriangleMeshShape>(r.meshArrays.get(), true);
}

}  // namespace

void BuildShape(ShapeRecord& r, bool staticBody) {
  ShapeDef& def = r.def;
  const bool hasMesh = def.mesh && !def.mesh->vertices.empty();
  // This check comes before the switch to a hull below, since Hull and Triangles both read
  // def.mesh without testing it.
  if ((def.kind == ShapeKind::ConvexHull || def.kind == ShapeKind::TriangleMesh) && !hasMesh) {
    log::Warning("a mesh collider without a mesh stands in as a small sphere");
    def.kind = ShapeKind::Sphere;
    def.radius = 0.05f;
  }
  if (def.kind == ShapeKind::TriangleMesh && !staticBody) {
    // Bullet cannot move a triangle mesh; its hull is the nearest thing that can.
    log::Warning("a triangle mesh on a moving body is used as its convex hull");
    def.kind = ShapeKind::ConvexHull;
  }
  switch (def.kind) {
    case ShapeKind::Box: r.shape = std::make_unique<btBoxShape>(ToBt(def.halfExtents)); break;
    case ShapeKind::Sphere: r.shape = std::make_unique<btSphereShape>(def.radius); break;
    case ShapeKind::Capsule: {
      // The definition's height includes the round caps, while Bullet wants the part between them:
      // height 2 and radius 0.5 leave 1. A height of 0.6 would give -0.4, so it is held at 0 and
      // the capsule becomes a sphere.
      const float cylinder = std::max(def.height - 2 * def.radius, 0.0f);
      if (def.axis == 0)
        r.shape = std::make_unique<btCapsuleShapeX>(def.radius, cylinder);
      else if (def.axis == 2)
        r.shape = std::make_unique<btCapsuleShapeZ>(def.radius, cylinder);
      else
        r.shape = std::make_unique<btCapsuleShape>(def.radius, cylinder);
      break;
    }
    case ShapeKind::ConvexHull: r.shape = Hull(def); break;
    case ShapeKind::TriangleMesh: r.shape = Triangles(r); break;
  }
  // Reached when Triangles found no usable triangle; the record must still end up with a shape, as
  // the next step dereferences it.
  if (!r.shape) {
    def.kind = ShapeKind::Sphere;
    def.radius = 0.05f;
    r.shape = std::make_unique<btSphereShape>(def.radius);
  }
  // Overlap queries read this id back to tell which part of a compound was touched.
  r.shape->setUserIndex(static_cast<int>(r.id));
}

}  // namespace engine::bullet
