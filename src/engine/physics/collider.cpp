/*
 * Keeps the physics world in step with a collider's fields and translates those fields into a
 * ShapeDef. Activation and deactivation add and remove the collider; a setter stores its value
 * before calling Refresh(), since the shape is made again from the fields as they then stand. The
 * DescribeShape overrides fit the object's world scale to what each kind of shape can express.
 */
#include "engine/physics/collider.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh.h"

namespace engine {

void Collider::OnActivated() {
  if (Engine::exists()) CurrentPhysicsWorld().AddCollider(*this);
}

void Collider::OnDeactivated() {
  if (Engine::exists()) CurrentPhysicsWorld().RemoveCollider(*this);
}

void Collider::Refresh() {
  // Until the collider is registered, a setter only stores its value.
  if (registered_ && Engine::exists()) CurrentPhysicsWorld().RefreshCollider(*this);
}

void Collider::set_isTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  Refresh();
}

void Collider::set_center(const glm::vec3& center) {
  if (center_ == center) return;
  center_ = center;
  Refresh();
}

void Collider::set_material(const PhysicsMaterial& material) {
  material_ = material;
  Refresh();
}

// ---- the kinds ----

void BoxCollider::set_size(const glm::vec3& size) {
  if (size_ == size) return;
  size_ = size;
  Refresh();
}

void BoxCollider::DescribeShape(ShapeDef& def, const glm::vec3& scale) const {
  def.kind = ShapeKind::Box;
  // A mirrored axis has a negative scale, but an extent can't be negative: size 2 at scale -3
  // gives a half extent of 3.
  def.halfExtents = glm::abs(size_ * scale) * 0.5f;
}

void SphereCollider::set_radius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  Refresh();
}

void SphereCollider::DescribeShape(ShapeDef& def, const glm::vec3& scale) const {
  def.kind = ShapeKind::Sphere;
  def.radius = radius_ * std::max({scale.x, scale.y, scale.z});
}

void CapsuleCollider::set_radius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  Refresh();
}

void CapsuleCollider::set_height(float height) {
  if (height_ == height) return;
  height_ = height;
  Refresh();
}

void CapsuleCollider::set_direction(int axis) {
  // Kept within 0 to 2 because DescribeShape indexes the scale with it.
  axis = std::clamp(axis, 0, 2);
  if (direction_ == axis) return;
  direction_ = axis;
  Refresh();
}

void CapsuleCollider::DescribeShape(ShapeDef& def, const glm::vec3& scale) const {
  def.kind = ShapeKind::Capsule;
  def.axis = direction_;
  // The axis scales the height; the largest of the other two scales the radius.
  const float along = scale[direction_];
  const float across = std::max(scale[(direction_ + 1) % 3], scale[(direction_ + 2) % 3]);
  def.radius = radius_ * across;
  // The height includes both caps, so it can't be less than two radii: radius 0.5 and height 2
  // along Y at scale (3, 1, 1) give radius 1.5 and height 3, a sphere.
  def.height = std::max(height_ * along, 2 * def.radius);
}

void MeshCollider::set_mesh(std::shared_ptr<const Mesh> mesh) {
  mesh_ = std::move(mesh);
  Refresh();
}

void MeshCollider::set_convex(bool convex) {
  if (convex_ == convex) return;
  convex_ = convex;
  Refresh();
}

void MeshCollider::DescribeShape(ShapeDef& def, const glm::vec3& scale) const {
  def.kind = convex_ ? ShapeKind::ConvexHull : ShapeKind::TriangleMesh;
  def.mesh = mesh_;
  def.meshScale = scale;
}

}  // namespace engine
