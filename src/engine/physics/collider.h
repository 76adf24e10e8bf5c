#pragma once
// Colliders: the shapes of an object for the physics server. A collider sits on the
// nearest enabled Rigidbody at or above its object (several make a compound body);
// without one it is static. Sizes are in the object's local space and follow its
// world scale as it is when the shape is made; the offset from the body is read then
// too (a child moved relative to its body needs Refresh()). Collisions are filtered
// by the body's layer (the rigid body's object; a static collider's own object),
// queries by each collider's own layer.
#include <glm/vec3.hpp>
#include <memory>

#include "engine/object.h"
#include "engine/physics/physics_types.h"

namespace engine {

class Rigidbody;
struct Mesh;

class Collider : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void set_isTrigger(bool trigger);
  // Offset of the shape's centre in the object's local space.
  const glm::vec3& center() const { return center_; }
  void set_center(const glm::vec3& center);
  const PhysicsMaterial& material() const { return material_; }
  void set_material(const PhysicsMaterial& material);

  // The body this collider is part of (null when static or not enabled).
  Rigidbody* attachedRigidbody() const { return attached_.get(); }
  BodyId bodyId() const { return body_; }
  ShapeId shapeId() const { return shape_; }
  // Makes the shape again from the object as it is now (scale, layer, offset).
  void Refresh();

  void OnActivated() override;
  void OnDeactivated() override;

 protected:
  // Fills the kind and size of `def`; `scale` is the object's world scale.
  virtual void DescribeShape(ShapeDef& def, const glm::vec3& scale) const = 0;

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  glm::vec3 center_{0.0f};
  PhysicsMaterial material_;
  Handle<Rigidbody> attached_;
  BodyId body_ = 0;
  ShapeId shape_ = 0;
  bool ownsBody_ = false;  // a static body of its own
  bool registered_ = false;
  std::size_t slot_ = 0;  // its place in the world's list
  Pose lastPose_;         // of a static collider's object, to notice it was moved
  int lastLayer_ = 0;
};

class BoxCollider : public Collider {
 public:
  const glm::vec3& size() const { return size_; }  // full extents
  void set_size(const glm::vec3& size);

 protected:
  void DescribeShape(ShapeDef& def, const glm::vec3& scale) const override;

 private:
  glm::vec3 size_{1.0f};
};

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void set_radius(float radius);

 protected:
  void DescribeShape(ShapeDef& def, const glm::vec3& scale) const override;

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void set_radius(float radius);
  float height() const { return height_; }  // end to end, caps included
  void set_height(float height);
  int direction() const { return direction_; }  // 0 X, 1 Y, 2 Z
  void set_direction(int axis);

 protected:
  void DescribeShape(ShapeDef& def, const glm::vec3& scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

// A triangle mesh (static only) or, when convex, the hull of its vertices (which may
// also move with a rigid body). The mesh is shared, not copied, and kept alive.
class MeshCollider : public Collider {
 public:
  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
  void set_mesh(std::shared_ptr<const Mesh> mesh);
  bool convex() const { return convex_; }
  void set_convex(bool convex);

 protected:
  void DescribeShape(ShapeDef& def, const glm::vec3& scale) const override;

 private:
  std::shared_ptr<const Mesh> mesh_;
  bool convex_ = false;
};

}  // namespace engine
