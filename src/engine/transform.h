#pragma once
// Position, rotation and scale of a GameObject relative to its parent.
// Y is up, +Z forward, +X right; angles are in degrees.
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string_view>

namespace engine {

class GameObject;
class Transform;

// A local position, rotation or scale that tells its transform when it is assigned, so
// that world matrices are computed again only after something moved. It reads as the glm
// value it holds. Assign whole values (or use +=, -=, *=, /=): writing one coordinate
// (`localPosition.x = 1`) is not seen by the cache.
template <class Value>
class TrackedLocal : public Value {
 public:
  explicit TrackedLocal(Transform* owner, const Value& v) : Value(v), owner_(owner) {}
  // A copy is a plain value that moves nothing.
  TrackedLocal(const TrackedLocal& other) : Value(other), owner_(nullptr) {}
  TrackedLocal& operator=(const TrackedLocal& other) {
    return *this = static_cast<const Value&>(other);
  }
  TrackedLocal& operator=(const Value& v) {
    Value::operator=(v);
    Touch();
    return *this;
  }
  template <class Rhs>
  TrackedLocal& operator+=(const Rhs& r) {
    return *this = static_cast<const Value&>(*this) + r;
  }
  template <class Rhs>
  TrackedLocal& operator-=(const Rhs& r) {
    return *this = static_cast<const Value&>(*this) - r;
  }
  template <class Rhs>
  TrackedLocal& operator*=(const Rhs& r) {
    return *this = static_cast<const Value&>(*this) * r;
  }
  template <class Rhs>
  TrackedLocal& operator/=(const Rhs& r) {
    return *this = static_cast<const Value&>(*this) / r;
  }

 private:
  void Touch();
  Transform* owner_;
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  TrackedLocal<glm::vec3> localPosition{this, glm::vec3(0.0f)};
  TrackedLocal<glm::quat> localRotation{this, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
  TrackedLocal<glm::vec3> localScale{this, glm::vec3(1.0f)};

  Transform* parent() const;
  // Moves this object under `parent` (null: to the root of its scene) as the last
  // sibling. With worldPositionStays the world pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  // A child by name, or by a path of names joined by '/'.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  Transform& root();

  // Cached: computed again only after this transform or one above it changed.
  const glm::mat4& localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::mat4 localMatrix() const;

  glm::vec3 position() const;
  void set_position(const glm::vec3& world);
  glm::quat rotation() const;
  void set_rotation(const glm::quat& world);
  glm::vec3 eulerAngles() const;
  void set_eulerAngles(const glm::vec3& degrees);
  glm::vec3 localEulerAngles() const;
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
  template <class Value>
  friend class TrackedLocal;
  friend class GameObject;
  // This transform's world pose and those below it are out of date. A dirty transform
  // has only dirty transforms below it, so the walk stops at the first dirty one.
  void MarkWorldDirty();
  void UpdateWorld() const;

  GameObject* owner_;
  mutable glm::mat4 world_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool worldDirty_ = true;
};

template <class Value>
void TrackedLocal<Value>::Touch() {
  if (owner_) owner_->MarkWorldDirty();
}

// Euler angles in degrees, applied Z then X then Y (roll, pitch, yaw).
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace engine
