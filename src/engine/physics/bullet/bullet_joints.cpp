/*
 * Joins two bodies, or one body and the world, with Bullet constraints and takes them apart again.
 * Both operations go through Deferred first and do their work at once when it returns false. The
 * joint's record owns the constraint, while the Bullet world holds a bare pointer to it.
 */
#include <glm/gtx/quaternion.hpp>

#include "engine/log.h"
#include "engine/physics/bullet/bullet_convert.h"
#include "engine/physics/bullet/bullet_world.h"

namespace engine::bullet {

JointId BulletWorld::CreateJoint(const JointDef& def) {
  // The id is taken before the joint exists, so the caller gets one even when the work is put off
  // or a body turns out to be missing.
  const JointId id = NextId();
  auto make = [=, this] {
    BodyRecord* a = Body(def.bodyA);
    BodyRecord* b = def.bodyB ? Body(def.bodyB) : nullptr;
    if (!a || (def.bodyB && !b)) {
      log::Error("a joint names a body that does not exist");
      return;
    }
    // Bullet's hinge turns about its frame's Z axis, the cone-twist twists about X.
    const glm::vec3 frameAxis =
        def.type == JointType::Hinge ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    // glm::rotation needs unit vectors. An axis of almost no length falls back to frameAxis, which
    // gives no rotation.
    const glm::vec3 axis = glm::length(def.axis) > 1e-6f ? glm::normalize(def.axis) : frameAxis;
    const btTransform world(ToBt(glm::rotation(frameAxis, axis)), ToBt(def.anchor));
    // The joint's world frame is rewritten relative to each body: with the anchor at (3,0,0) and
    // an unrotated body at (2,0,0), frameA's origin is (1,0,0). Bullet's fixed body stands at the
    // origin, so there the world frame serves as it is.
    const btTransform frameA = a->body->getWorldTransform().inverse() * world;
    btRigidBody& other = b ? *b->body : btTypedConstraint::getFixedBody();
    const btTransform frameB = b ? b->body->getWorldTransform().inverse() * world : world;
    std::unique_ptr<btTypedConstraint> constraint;
    switch (def.type) {
      case JointType::Fixed:
        constraint = std::make_unique<btFixedConstraint>(*a->body, other, frameA, frameB);
        break;
      case JointType::Hinge: {
        auto hinge = std::make_unique<btHingeConstraint>(*a->body, other, frameA, frameB);
        if (def.useLimits)
          hinge->setLimit(glm::radians(def.lowerAngle), glm::radians(def.upperAngle));
        constraint = std::move(hinge);
        break;
      }
      case JointType::ConeTwist: {
        auto cone = std::make_unique<btConeTwistConstraint>(*a->body, other, frameA, frameB);
        if (def.useLimits)
          cone->setLimit(glm::radians(def.swingSpan1), glm::radians(def.swingSpan2),
                         glm::radians(def.twistSpan));
        constraint = std::move(cone);
        break;
      }
    }
    // Bullet's flag turns collisions between the joined bodies off, hence the negation.
    world_.addConstraint(constraint.get(), !def.collideConnected);
    // A kinematic body keeps the activation its settings gave it (never asleep, or
    // resting without shapes), whatever it is joined to.
    for (BodyRecord* r : {a, b})
      if (r && r->def.type == BodyType::Dynamic) r->body->activate(true);
    auto record = std::make_unique<JointRecord>();
    record->id = id;
    record->a = def.bodyA;
    record->b = def.bodyB;
    record->constraint = std::move(constraint);
    joints_[id] = std::move(record);
  };
  if (!Deferred(make, "a new joint")) make();
  return id;
}

void BulletWorld::DestroyJoint(JointId id) {
  if (Deferred([=, this] { DestroyJoint(id); }, "a joint destroyed")) return;
  auto it = joints_.find(id);
  if (it == joints_.end()) return;
  // The world must let go of its pointer before erase frees the constraint.
  world_.removeConstraint(it->second->constraint.get());
  joints_.erase(it);
}

}  // namespace engine::bullet
