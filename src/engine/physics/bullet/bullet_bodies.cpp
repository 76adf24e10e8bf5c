/*
 * Makes, changes and destroys the bodies and shapes of a Bullet world, addressed by ids. Calls
 * that change state first offer themselves to Deferred, and when it takes them they return and run
 * later from a copy of their arguments; the getters read the present state. Records in bodies_ and
 * shapes_ own the Bullet objects, while the world, compounds and tags hold plain pointers to them,
 * so things leave the world before their records go. Bullet places a body by its centre of mass,
 * so poses are converted with CenterOfMass on the way in and out.
 */
#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/physics/bullet/bullet_convert.h"
#include "engine/physics/bullet/bullet_world.h"

// Bodies and shapes of the Bullet server: making, changing and destroying them, and
// their state (poses, velocities, forces, sleep).
namespace engine::bullet {
namespace {

// Bullet keeps (1 - damping)^dt of the velocity; drag loses 1 - e^(-drag dt).
float Damping(float drag) { return std::clamp(1.0f - std::exp(-drag), 0.0f, 1.0f); }

}  // namespace

// ---- bodies ----

BodyId BulletWorld::CreateBody(const BodyDef& def) {
  // The id is handed out at once, so the caller can use it even while the making of the body is
  // deferred.
  const BodyId id = NextId();
  if (!Deferred([=, this] { MakeBody(id, def); }, "a new body")) MakeBody(id, def);
  return id;
}

void BulletWorld::MakeBody(BodyId id, const BodyDef& def) {
  auto record = std::make_unique<BodyRecord>();
  BodyRecord& r = *record;
  r.id = id;
  r.def = def;
  // The record lives behind a unique_ptr, so this address stays good when the record moves into
  // bodies_.
  r.tag.body = &r;
  r.compound = std::make_unique<btCompoundShape>(true, 0);
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &placeholder_);
  r.body = std::make_unique<btRigidBody>(info);
  r.body->setUserPointer(&r.tag);
  const btTransform start = ToBt(def.pose) * CenterOfMass(r);
  r.body->setWorldTransform(start);
  r.body->setInterpolationWorldTransform(start);
  // Stored before TrackMoving, which treats a body missing from bodies_ as not moving.
  bodies_[id] = std::move(record);
  RebuildBody(r);
  TrackMoving(r);
}

// Each sub-step visits only what can move; a city's static colliders are most bodies.
void BulletWorld::TrackMoving(BodyRecord& r) {
  // moving_ is sorted by id, so lower_bound finds either the body's entry or the place that keeps
  // the order on insertion.
  auto at = std::lower_bound(moving_.begin(), moving_.end(), r.id,
                             [](const BodyRecord* b, BodyId id) { return b->id < id; });
  const bool listed = at != moving_.end() && (*at)->id == r.id;
  const bool moves = bodies_.count(r.id) && r.def.type != BodyType::Static;
  if (moves && !listed) moving_.insert(at, &r);
  if (!moves && listed) moving_.erase(at);
}

// A kinematic body with no shape touches nothing and is hit by no query; what it gives
// is its pose and its velocity (which a joint or a ragdoll let go takes on). Asleep, Bullet
// spends no bounds or broadphase work on it each sub-step, and SubStep keeps its velocity
// as Bullet would: a rider's dozen ragdoll bones ride along so until the rider falls.
bool Resting(const BodyRecord& r) {
  return r.def.type == BodyType::Kinematic && r.children.empty() && r.triggers.empty();
}

void BulletWorld::ApplyBodySettings(BodyRecord& r) {
  const BodyDef& d = r.def;
  btRigidBody& b = *r.body;
  // Cleared first so that a body that changes type or gains its first shape doesn't keep its old
  // flags.
  int flags = b.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (d.type == BodyType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
  if (d.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  // Without solid shapes the body carries only the placeholder, which must not push anything.
  if (r.children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  b.setCollisionFlags(flags);
  if (d.type == BodyType::Dynamic) {
    const float mass = std::max(d.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    // A shapeless body still needs some inertia to turn: a 0.5 m sphere gives 0.4 m r², so 10 kg
    // has 1 kg m².
    if (r.children.empty())
      btSphereShape(0.5f).calculateLocalInertia(mass, inertia);
    else
      b.getCollisionShape()->calculateLocalInertia(mass, inertia);
    b.setMassProps(mass, inertia);
  } else {
    b.setMassProps(0, btVector3(0, 0, 0));
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
  }
  b.updateInertiaTensor();
  b.setDamping(Damping(d.drag), Damping(d.angularDrag));
  // Without this flag addRigidBody would overwrite the body's own gravity with the world's.
  b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // Comes after setMassProps, because Bullet's setGravity turns the acceleration into a force with
  // the current mass.
  b.setGravity(d.type == BodyType::Dynamic && d.useGravity ? ToBt(settings_.gravity)
                                                           : btVector3(0, 0, 0));
  if (!r.children.empty()) {
    // A body has one friction and one bounciness, taken from its first solid shape; those of the
    // others are not used here.
    const PhysicsMaterial& m = shapes_.at(r.children.front())->def.material;
    b.setFriction(m.friction);
    b.setRestitution(m.bounciness);
  }
  if (Resting(r))
    b.forceActivationState(ISLAND_SLEEPING);
  else if (d.type == BodyType::Kinematic || (d.type == BodyType::Dynamic && !d.canSleep))
    b.forceActivationState(DISABLE_DEACTIVATION);
  else if (b.getActivationState() == DISABLE_DEACTIVATION)
    b.forceActivationState(ACTIVE_TAG);
  // Sensors are collision objects of their own and take on the body's type: under a static body
  // they sleep, else they stay awake to follow it.
  for (ShapeId s : r.triggers) {
    btCollisionObject& sensor = *shapes_.at(s)->sensor;
    sensor.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                             (d.type == BodyType::Static ? btCollisionObject::CF_STATIC_OBJECT
                                                         : btCollisionObject::CF_KINEMATIC_OBJECT));
    sensor.forceActivationState(d.type == BodyType::Static ? ISLAND_SLEEPING
                                                           : DISABLE_DEACTIVATION);
  }
}

void BulletWorld::RebuildBody(BodyRecord& r) {
  btRigidBody& b = *r.body;
  // Taken out and added again because Bullet picks the default collision filter from the body's
  // flags when it is added.
  if (b.isInWorld()) world_.removeRigidBody(&b);
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(r.children.size()));
  // Shapes are defined from the body's origin, but the body sits at its centre of mass. With that
  // at height 0.5, a shape at height 0.5 gets offset 0.
  const btTransform fromCenter = CenterOfMass(r).inverse();
  for (ShapeId s : r.children) {
    const ShapeRecord& shape = *shapes_.at(s);
    compound->addChildShape(fromCenter * ToBt(shape.def.local), shape.shape.get());
  }
  btCollisionShape* shape = compound.get();
  if (r.children.empty()) {
    shape = &placeholder_;
  } else if (r.children.size() == 1) {
    // One shape at the centre of mass needs no compound around it, which spares the
    // compound's extra collision pass.
    const btTransform& offset = compound->getChildTransform(0);
    if (offset.getOrigin().isZero() && offset.getRotation() == btQuaternion::getIdentity())
      shape = compound->getChildShape(0);
  }
  b.setCollisionShape(shape);
  // The old compound is freed here, after the body has been given its new shape.
  r.compound = std::move(compound);
  ApplyBodySettings(r);
  world_.addRigidBody(&b);
  if (r.def.type == BodyType::Dynamic) b.activate(true);
}

void BulletWorld::DestroyBody(BodyId id) {
  if (Deferred([=, this] { DestroyBody(id); }, "a body destroyed")) return;
  BodyRecord* r = Body(id);
  if (!r) return;
  // Constraints refer to both bodies, so joints with this body at either end go first.
  for (auto it = joints_.begin(); it != joints_.end();) {
    if (it->second->a == id || it->second->b == id) {
      world_.removeConstraint(it->second->constraint.get());
      it = joints_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(vehicles_, [id](auto& v) { return v.second->def.chassis == id; });
  world_.removeRigidBody(r->body.get());
  std::vector<ShapeId> owned = r->children;
  owned.insert(owned.end(), r->triggers.begin(), r->triggers.end());
  for (ShapeId s : r->triggers) world_.removeCollisionObject(shapes_.at(s)->sensor.get());
  // Marked static only so that TrackMoving drops it from moving_, which must happen while the
  // record still exists.
  r->def.type = BodyType::Static;
  TrackMoving(*r);
  bodies_.erase(id);
  for (ShapeId s : owned) {
    shapes_.erase(s);
    ForgetContacts(s);
  }
}

void BulletWorld::UpdateBody(BodyId id, const BodyDef& def) {
  if (Deferred([=, this] { UpdateBody(id, def); }, "a body change")) return;
  BodyRecord* r = Body(id);
  if (!r) return;
  // The pose in def is ignored: the body stays where it is. It is read before def is replaced, so
  // a changed centre of mass leaves the origin in place.
  const Pose pose = GetPose(id);
  r->def = def;
  r->def.pose = pose;
  r->hasTarget = false;
  const btTransform t = ToBt(pose) * CenterOfMass(*r);
  r->body->setWorldTransform(t);
  r->body->setInterpolationWorldTransform(t);
  RebuildBody(*r);
  TrackMoving(*r);
  PlaceSensors(*r);
}

// ---- shapes ----

ShapeId BulletWorld::AddShape(BodyId body, const ShapeDef& def) {
  const ShapeId id = NextId();
  if (!Deferred([=, this] { MakeShape(id, body, def); }, "a new shape")) MakeShape(id, body, def);
  return id;
}

void BulletWorld::MakeShape(ShapeId id, BodyId bodyId, const ShapeDef& def) {
  BodyRecord* body = Body(bodyId);
  if (!body) {
    log::Error("a shape was added to body {}, which does not exist", bodyId);
    return;
  }
  auto record = std::make_unique<ShapeRecord>();
  ShapeRecord& r = *record;
  r.id = id;
  r.body = bodyId;
  r.def = def;
  r.tag.body = body;
  BuildShape(r, body->def.type == BodyType::Static);
  // Must be stored before the calls below, which look it up by id in shapes_.
  shapes_[id] = std::move(record);
  if (def.isTrigger) {
    // A trigger is not part of the body's compound; its own sensor object detects overlaps without
    // pushing.
    r.tag.trigger = &r;
    r.sensor = std::make_unique<btCollisionObject>();
    r.sensor->setCollisionShape(r.shape.get());
    r.sensor->setUserPointer(&r.tag);
    world_.addCollisionObject(r.sensor.get());
    body->triggers.push_back(id);
    // Sets the sensor's flags, and wakes a kinematic body that was resting for want of shapes.
    ApplyBodySettings(*body);
    PlaceSensors(*body);
  } else {
    body->children.push_back(id);
    RebuildBody(*body);
  }
}

void BulletWorld::RemoveShape(ShapeId id) {
  if (Deferred([=, this] { RemoveShape(id); }, "a shape removed")) return;
  auto it = shapes_.find(id);
  if (it == shapes_.end()) return;
  ShapeRecord& r = *it->second;
  BodyRecord* body = Body(r.body);
  if (r.sensor) {
    world_.removeCollisionObject(r.sensor.get());
    if (body) std::erase(body->triggers, id);
  } else if (body) {
    // The rebuild puts a compound without this shape in place before shapes_.erase frees it.
    std::erase(body->children, id);
    RebuildBody(*body);
  }
  shapes_.erase(it);
  ForgetContacts(id);
}

// A shape that went (say, at the end of a step that deferred its removal) must not
// come back to life in that step's contacts.
void BulletWorld::ForgetContacts(ShapeId id) {
  if (contacts_.empty()) return;
  std::erase_if(contacts_, [id](const ContactPair& c) { return c.shapeA == id || c.shapeB == id; });
  // Erasing shifts later pairs, so their stored positions are worked out anew.
  contactIndex_.clear();
  for (std::size_t i = 0; i < contacts_.size(); ++i)
    contactIndex_[{contacts_[i].shapeA, contacts_[i].shapeB}] = i;
}

void BulletWorld::PlaceSensors(const BodyRecord& r) {
  if (r.triggers.empty()) return;
  // Undoes the centre of mass offset to get back to the origin that local poses are measured from.
  const btTransform pose = r.body->getWorldTransform() * CenterOfMass(r).inverse();
  for (ShapeId s : r.triggers) {
    ShapeRecord& shape = *shapes_.at(s);
    shape.sensor->setWorldTransform(pose * ToBt(shape.def.local));
    // Only an object in the world has a broadphase handle; without new bounds, overlaps would be
    // sought at the old place.
    if (shape.sensor->getBroadphaseHandle()) world_.updateSingleAabb(shape.sensor.get());
  }
}

// ---- body state ----

void BulletWorld::SetPose(BodyId id, const Pose& pose) {
  if (Deferred([=, this] { SetPose(id, pose); }, "a body placed")) return;
  BodyRecord* r = Body(id);
  if (!r) return;
  const btTransform t = ToBt(pose) * CenterOfMass(*r);
  r->body->setWorldTransform(t);
  r->body->setInterpolationWorldTransform(t);
  // A placed body drops its pending kinematic target, which would pull it away again.
  r->hasTarget = false;
  if (r->body->getBroadphaseHandle()) world_.updateSingleAabb(r->body.get());
  PlaceSensors(*r);
}

void BulletWorld::SetKinematicTarget(BodyId id, const Pose& pose) {
  if (Deferred([=, this] { SetKinematicTarget(id, pose); }, "a kinematic move")) return;
  BodyRecord* r = Body(id);
  if (!r) return;
  if (r->def.type != BodyType::Kinematic) {
    SetPose(id, pose);
    return;
  }
  r->hasTarget = true;
  // Nothing moves yet: start and end are kept as centre of mass transforms. A second call before
  // the move replaces the target.
  r->targetFrom = r->body->getWorldTransform();
  r->targetTo = ToBt(pose) * CenterOfMass(*r);
}

Pose BulletWorld::GetPose(BodyId id) const {
  const BodyRecord* r = Body(id);
  if (!r) return {};
  return ToPose(r->body->getWorldTransform() * CenterOfMass(*r).inverse());
}

glm::vec3 BulletWorld::GetVelocity(BodyId id) const {
  const BodyRecord* r = Body(id);
  return r ? ToGlm(r->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void BulletWorld::SetVelocity(BodyId id, const glm::vec3& v) {
  if (Deferred([=, this] { SetVelocity(id, v); }, "a velocity change")) return;
  BodyRecord* r = Body(id);
  if (!r || r->def.type != BodyType::Dynamic) return;
  r->body->setLinearVelocity(ToBt(v));
  // A sleeping body is not integrated, so a new velocity would do nothing until it woke.
  r->body->activate();
}

glm::vec3 BulletWorld::GetAngularVelocity(BodyId id) const {
  const BodyRecord* r = Body(id);
  return r ? ToGlm(r->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void BulletWorld::SetAngularVelocity(BodyId id, const glm::vec3& w) {
  if (Deferred([=, this] { SetAngularVelocity(id, w); }, "a velocity change")) return;
  BodyRecord* r = Body(id);
  if (!r || r->def.type != BodyType::Dynamic) return;
  r->body->setAngularVelocity(ToBt(w));
  r->body->activate();
}

void BulletWorld::AddForce(BodyId id, const glm::vec3& force, ForceMode mode) {
  BodyRecord* r = Body(id);
  if (!r) return;
  AddForceAtPoint(id, force, ToGlm(r->body->getCenterOfMassPosition()), mode);
}

void BulletWorld::AddForceAtPoint(BodyId id, const glm::vec3& force, const glm::vec3& point,
                                  ForceMode mode) {
  if (Deferred([=, this] { AddForceAtPoint(id, force, point, mode); }, "a force")) return;
  BodyRecord* r = Body(id);
  if (!r || r->def.type != BodyType::Dynamic) return;
  btRigidBody& b = *r->body;
  const btVector3 arm = ToBt(point) - b.getCenterOfMassPosition();
  const float mass = b.getInvMass() > 0 ? 1.0f / b.getInvMass() : 0.0f;
  btVector3 f = ToBt(force);
  // The mass-independent modes are multiplied by mass and then fall into their plain counterparts:
  // 3 m/s² on 2 kg becomes 6 N.
  switch (mode) {
    case ForceMode::Acceleration: f *= mass; [[fallthrough]];
    case ForceMode::Force:
      // Gathered in the record rather than given to Bullet here; an impulse instead changes the
      // velocity at once.
      r->force += f;
      r->torque += arm.cross(f);
      break;
    case ForceMode::VelocityChange: f *= mass; [[fallthrough]];
    case ForceMode::Impulse: b.applyImpulse(f, arm); break;
  }
  b.activate();
}

void BulletWorld::AddTorque(BodyId id, const glm::vec3& torque, ForceMode mode) {
  if (Deferred([=, this] { AddTorque(id, torque, mode); }, "a torque")) return;
  BodyRecord* r = Body(id);
  if (!r || r->def.type != BodyType::Dynamic) return;
  btRigidBody& b = *r->body;
  btVector3 t = ToBt(torque);
  const bool ignoresMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
  // The inertia tensor plays the part of mass here: torque is inertia times angular acceleration.
  if (ignoresMass) t = b.getInvInertiaTensorWorld().inverse() * t;
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
    r->torque += t;
  else
    b.applyTorqueImpulse(t);
  b.activate();
}

glm::vec3 BulletWorld::GetWorldCenterOfMass(BodyId id) const {
  const BodyRecord* r = Body(id);
  return r ? ToGlm(r->body->getCenterOfMassPosition()) : glm::vec3(0.0f);
}

void BulletWorld::Sleep(BodyId id) {
  if (Deferred([=, this] { Sleep(id); }, "a body put to sleep")) return;
  BodyRecord* r = Body(id);
  if (!r || r->def.type != BodyType::Dynamic) return;
  // Cleared so that the body doesn't resume its old motion on waking.
  r->body->setLinearVelocity(btVector3(0, 0, 0));
  r->body->setAngularVelocity(btVector3(0, 0, 0));
  r->body->forceActivationState(ISLAND_SLEEPING);
}

void BulletWorld::WakeUp(BodyId id) {
  if (Deferred([=, this] { WakeUp(id); }, "a body woken")) return;
  BodyRecord* r = Body(id);
  if (!r || r->def.type != BodyType::Dynamic) return;
  r->body->forceActivationState(r->def.canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
  // Otherwise the time it had already spent nearly still would count towards sleeping again.
  r->body->setDeactivationTime(0);
}

bool BulletWorld::IsSleeping(BodyId id) const {
  const BodyRecord* r = Body(id);
  if (!r || r->def.type == BodyType::Static) return true;
  // Said even of a resting kinematic body, whose Bullet state is ISLAND_SLEEPING.
  if (r->def.type == BodyType::Kinematic) return false;
  return r->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine::bullet
