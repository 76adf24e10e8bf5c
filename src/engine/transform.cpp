/*
 * Places an entity in its hierarchy and converts between local and world space. The local
 * position, rotation and scale are the source; the world matrix and rotation are caches that
 * UpdateWorld refreshes on demand, parents first. World getters read through it, and world setters
 * turn their argument into local values through the parent. SetParent moves ownership of the
 * entity between parents or scene roots, and can keep the world pose across the move.
 */
#include "engine/transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>
#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"

namespace engine {

glm::quat EulerToQuat(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  // Z first, then X, then Y, as the convention of the game's scenes.
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 QuatToEuler(const glm::quat& qIn) {
  const glm::quat q = glm::normalize(qIn);
  const glm::mat3 m = glm::mat3_cast(q);
  // m = Ry * Rx * Rz; m[2][1] (column 2, row 1) = -sin(x).
  float sx = -m[2][1];
  // Rounding can push the value just past 1, where asin gives NaN.
  sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near x = 90 or -90 degrees, Y and Z turn about the same axis and can't be told apart. z is
    // set to 0 and y takes the whole turn; column 0 is then (cos y, 0, -sin y).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  auto wrap = [](float deg) {
    deg = std::fmod(deg, 360.0f);
    return deg < 0 ? deg + 360.0f : deg;
  };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

Transform* Transform::parent() const {
  Entity* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  Entity& self = *owner_;
  if (newParent && (&newParent->entity() == &self)) return;
  for (Transform* t = newParent; t; t = t->parent())
    if (t == this) {
      log::Error("cannot parent {} under its own child", self.name);
      return;
    }
  // Read before detaching, because these values depend on the old parent chain.
  const glm::vec3 worldPos = position();
  const glm::quat worldRot = rotation();
  const glm::vec3 worldScale = lossyScale();
  Scene* scene = self.scene();
  const bool wasActive = self.activeInTree();
  const bool wasLive = self.isLive();

  // The local pointer keeps the entity alive between its two owners, so self stays valid during
  // the move.
  std::unique_ptr<Entity> owned = self.DetachFromParent();
  if (!owned) {
    log::Error("SetParent on {}: a detached root cannot be moved this way", self.name);
    return;
  }
  if (newParent) {
    Entity& p = newParent->entity();
    owned->parent_ = &p;
    p.children_.push_back(std::move(owned));
    self.HierarchyChanged();
  } else if (scene) {
    self.scene_ = scene;
    scene->roots_.push_back(std::move(owned));
    self.HierarchyChanged();
  } else {
    log::Error("SetParent(null) on {}, which belongs to no scene", self.name);
    return;  // the object is lost: only reachable by a misuse on a detached hierarchy
  }
  // Without this the local values stay as they were, and the object shifts into its new parent's
  // space.
  if (worldPositionStays) {
    set_position(worldPos);
    set_rotation(worldRot);
    if (Transform* p = parent()) {
      const glm::vec3 ps = p->lossyScale();
      // World scale 2 under a parent scale of 4 gives 0.5. An axis on which the parent is 0 gets 0
      // rather than a division by zero.
      localScale = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                    ps.z != 0 ? worldScale.z / ps.z : 0};
    } else {
      localScale = worldScale;
    }
  }
  // Done last, so the entity goes live or hears of an activation change with its final parent and
  // pose.
  const bool nowLive = newParent ? newParent->entity().isLive() : wasLive;
  if (!wasLive && nowLive) {
    self.GoLive(nullptr);
  } else if (wasLive) {
    const bool nowActive = self.activeInTree();
    if (wasActive != nowActive) self.ActivationChanged(nowActive);
  }
}

int Transform::childCount() const { return static_cast<int>(owner_->children().size()); }

Transform* Transform::GetChild(int index) const {
  auto& c = owner_->children();
  if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
  return &c[index]->transform();
}

// Walks one name per step: "a/b" looks for a child a, then its child b. The first child with a
// matching name is taken, with no return to try a later namesake. An empty path or a missing name
// gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty() && at) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (auto& child : at->owner_->children())
      if (child->name == part) {
        next = &child->transform();
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at == this ? nullptr : at);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent()) t = t->parent();
  return *t;
}

glm::mat4 Transform::localMatrix() const {
  return glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
         glm::scale(glm::mat4(1.0f), localScale);
}

// Local fields can be written directly, so a change is found by comparing them with the copies
// used last time. Updating the parent first makes its version current: a moved grandparent raises
// its version, the parent recomputes and raises its own, and this transform sees the mismatch.
void Transform::UpdateWorld() const {
  const Transform* p = parent();
  if (p) p->UpdateWorld();
  const std::uint64_t parentVersion = p ? p->worldVersion_ : 0;
  if (!worldDirty_ && p == cachedParent_ && parentVersion == cachedParentVersion_ &&
      localPosition == cachedPosition_ && localRotation == cachedRotation_ &&
      localScale == cachedScale_)
    return;
  if (p) {
    world_ = p->world_ * localMatrix();
    // Multiplied apart from the matrix, so scale does not enter the rotation.
    worldRotation_ = p->worldRotation_ * localRotation;
  } else {
    world_ = localMatrix();
    worldRotation_ = localRotation;
  }
  cachedPosition_ = localPosition;
  cachedRotation_ = localRotation;
  cachedScale_ = localScale;
  cachedParent_ = p;
  cachedParentVersion_ = parentVersion;
  ++worldVersion_;
  worldDirty_ = false;
}

const glm::mat4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

void Transform::set_position(const glm::vec3& world) {
  if (Transform* p = parent())
    localPosition = glm::vec3(p->worldToLocalMatrix() * glm::vec4(world, 1));
  else
    localPosition = world;
}

glm::quat Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}

void Transform::GetPositionAndRotation(glm::vec3& position, glm::quat& rotation) const {
  UpdateWorld();
  position = glm::vec3(world_[3]);
  rotation = worldRotation_;
}

void Transform::set_rotation(const glm::quat& world) {
  if (Transform* p = parent())
    localRotation = glm::normalize(glm::inverse(p->rotation()) * world);
  else
    localRotation = glm::normalize(world);
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::set_localEulerAngles(const glm::vec3& d) { localRotation = EulerToQuat(d); }

// Multiplies scales axis by axis and ignores rotation, so it is only approximate under rotated
// parents with uneven scale.
glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale;
  for (Transform* p = parent(); p; p = p->parent())
    s *= static_cast<const glm::vec3&>(p->localScale);
  return s;
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1));
}
// Rotation only: unlike in TransformPoint, scale and position have no effect.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1));
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
  return glm::inverse(rotation()) * d;
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
  set_position(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const glm::vec3& euler, bool worldSpace) {
  const glm::quat r = EulerToQuat(euler);
  // Multiplying on the left turns about world axes, on the right about the object's own.
  if (worldSpace)
    set_rotation(r * rotation());
  else
    localRotation = glm::normalize(localRotation * r);
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  const glm::vec3 dir = target - position();
  // Too close to give a direction; the rotation is kept.
  if (glm::length(dir) < 1e-6f) return;
  // quatLookAt looks down -Z; our forward is +Z.
  set_rotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

}  // namespace engine
