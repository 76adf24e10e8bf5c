#pragma once
// Position, rotation and scale of a Entity relative to its parent.
// Y is up, +Z forward, +X right; angles are in degrees.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string_view>

namespace engine {

class Entity;
class Transform;

class Transform {
 public:
  explicit Transform(Entity& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Entity& entity() const { return *owner_; }

  // Written freely, a coordinate at a time too: the world pose cached below notices.
  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};

  Transform* parent() const;
  // Moves this object under `parent` (null: to the root of its scene) as the last
  // sibling. With worldPositionStays the world pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  // A child by name, or by a path of names joined by '/'.
  Transform* Find(std::string_view path) const;
  Transform& root();

  // Cached: computed again only after this transform or one above it changed. A read
  // compares each transform up to the root with what its cache was made from (its local
  // values, its parent and the parent's world version), so no write can be missed.
  const glm::mat4& localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::mat4 localMatrix() const;

  glm::vec3 position() const;
  void set_position(const glm::vec3& world);
  glm::quat rotation() const;
  void set_rotation(const glm::quat& world);
  // Both at the cost of one look up the parent chain (the physics reads every
  // collider's pose each step).
  void GetPositionAndRotation(glm::vec3& position, glm::quat& rotation) const;
  glm::vec3 eulerAngles() const;
  void set_localEulerAngles(const glm::vec3& degrees);
  glm::vec3 lossyScale() const;

  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;

  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

  void Translate(const glm::vec3& delta, bool worldSpace = false);
  void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

 private:
  friend class Entity;
  // The cached world pose must be made again (the object changed parents).
  void MarkWorldDirty() { worldDirty_ = true; }
  // Brings the cached world pose up to date with this transform and those above it.
  void UpdateWorld() const;

  Entity* owner_;
  mutable glm::mat4 world_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool worldDirty_ = true;
  // What the cache was made from.
  mutable glm::vec3 cachedPosition_{0.0f};
  mutable glm::quat cachedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 cachedScale_{1.0f};
  mutable const Transform* cachedParent_ = nullptr;
  mutable std::uint64_t cachedParentVersion_ = 0;
  // Counts the times world_ changed, so the transforms below can tell.
  mutable std::uint64_t worldVersion_ = 0;
};

// Euler angles in degrees, applied Z then X then Y (roll, pitch, yaw).
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace engine
