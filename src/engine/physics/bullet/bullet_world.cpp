#include "engine/physics/bullet/bullet_world.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/log.h"
#include "engine/physics/bullet/bullet_convert.h"

namespace engine::bullet {
namespace {

// Two shapes this close count as touching (the contact offset games are used to);
// a trigger needs a true overlap, so a sensor resting near the ground is not in it.
constexpr float kTouchDistance = 0.01f;

const ObjectTag* TagOf(const btCollisionObject* o) {
  return o ? static_cast<const ObjectTag*>(o->getUserPointer()) : nullptr;
}

class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const BulletWorld& world) : world_(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const ObjectTag* a = TagOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const ObjectTag* b = TagOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    return a && b && world_.ShouldPair(*a, *b);
  }

 private:
  const BulletWorld& world_;
};

// Surfaces mix as in Box2D: friction as the geometric mean, bounciness as the larger,
// so a rubber ball bounces on a floor that does not.
btScalar MixFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return std::sqrt(a->getFriction() * b->getFriction());
}
btScalar MixBounciness(const btCollisionObject* a, const btCollisionObject* b) {
  return std::max(a->getRestitution(), b->getRestitution());
}

float Damping(float drag) { return std::clamp(1.0f - std::exp(-drag), 0.0f, 1.0f); }

}  // namespace

BulletWorld::BulletWorld(const BulletSettings& settings)
    : settings_(settings),
      dispatcher_(&config_),
      world_(&dispatcher_, &broadphase_, &solver_, &config_),
      filter_(std::make_unique<PairFilter>(*this)) {
  if (!(settings_.subStepRate >= 1)) settings_.subStepRate = 150;
  world_.setGravity(ToBt(settings_.gravity));
  world_.getSolverInfo().m_numIterations = settings_.solverIterations;
  world_.getPairCache()->setOverlapFilterCallback(filter_.get());
  // Only awake objects need new bounds each step; whatever moves a sleeping or static
  // one (a placed body, a sensor following its body) updates its bounds itself.
  world_.setForceUpdateAllAabbs(false);
  // Bullet keeps these for the whole process; every server sets the same.
  gCalculateCombinedFrictionCallback = MixFriction;
  gCalculateCombinedRestitutionCallback = MixBounciness;
}

BulletWorld::~BulletWorld() {
  // Bullet's world walks its objects when it goes, so take them all out first.
  vehicles_.clear();
  for (auto& [id, joint] : joints_) world_.removeConstraint(joint->constraint.get());
  joints_.clear();
  for (auto& [id, shape] : shapes_)
    if (shape->sensor) world_.removeCollisionObject(shape->sensor.get());
  for (auto& [id, body] : bodies_) world_.removeRigidBody(body->body.get());
  moving_.clear();
  bodies_.clear();
  shapes_.clear();
}

bool BulletWorld::Deferred(std::function<void()> change, const char* what) {
  if (!locked_) return false;
  log::Warning("physics: {} while the world steps is deferred to the step's end", what);
  deferred_.push_back(std::move(change));
  return true;
}

BodyRecord* BulletWorld::Body(BodyId id) {
  auto it = bodies_.find(id);
  return it == bodies_.end() ? nullptr : it->second.get();
}
const BodyRecord* BulletWorld::Body(BodyId id) const {
  auto it = bodies_.find(id);
  return it == bodies_.end() ? nullptr : it->second.get();
}

btTransform BulletWorld::CenterOfMass(const BodyRecord& r) const {
  return btTransform(btQuaternion::getIdentity(), ToBt(r.def.centerOfMass));
}

// ---- pairs ----

bool BulletWorld::ShouldPair(const ObjectTag& a, const ObjectTag& b) const {
  const BodyRecord* ba = a.body;
  const BodyRecord* bb = b.body;
  if (!ba || !bb || ba == bb) return false;
  const bool sensorA = a.trigger != nullptr, sensorB = b.trigger != nullptr;
  if (sensorA && sensorB) return false;
  if ((!sensorA && ba->children.empty()) || (!sensorB && bb->children.empty())) return false;
  const int layerA = sensorA ? a.trigger->def.layer : ba->def.layer;
  const int layerB = sensorB ? b.trigger->def.layer : bb->def.layer;
  if (!LayersCollide(layerA, layerB)) return false;
  if (ba->def.type == BodyType::Dynamic || bb->def.type == BodyType::Dynamic) return true;
  // Neither moves by itself: only a trigger that moves, or is moved through, cares.
  if (sensorA == sensorB) return false;
  return ba->def.type != BodyType::Static || bb->def.type != BodyType::Static;
}

const ShapeRecord* BulletWorld::ShapeAt(const ObjectTag& tag, int index) const {
  if (tag.trigger) return tag.trigger;
  if (!tag.body || tag.body->children.empty()) return nullptr;
  const auto& children = tag.body->children;
  // Compound children are numbered in contacts and hits; a triangle mesh numbers its
  // triangles instead, but a body with a mesh has that one shape.
  const ShapeId id = (children.size() > 1 && index >= 0 && index < int(children.size()))
                         ? children[index]
                         : children[0];
  auto it = shapes_.find(id);
  return it == shapes_.end() ? nullptr : it->second.get();
}

void BulletWorld::SetLayersCollide(int a, int b, bool collide) {
  if (Deferred([=, this] { SetLayersCollide(a, b, collide); }, "a layer change")) return;
  PhysicsServer::SetLayersCollide(a, b, collide);
  // Pairs are filtered when found: let the broadphase find them again.
  for (int i = 0; i < world_.getNumCollisionObjects(); ++i)
    world_.refreshBroadphaseProxy(world_.getCollisionObjectArray()[i]);
}

// ---- bodies ----

BodyId BulletWorld::CreateBody(const BodyDef& def) {
  const BodyId id = NextId();
  if (!Deferred([=, this] { MakeBody(id, def); }, "a new body")) MakeBody(id, def);
  return id;
}

void BulletWorld::MakeBody(BodyId id, const BodyDef& def) {
  auto record = std::make_unique<BodyRecord>();
  BodyRecord& r = *record;
  r.id = id;
  r.def = def;
  r.tag.body = &r;
  r.compound = std::make_unique<btCompoundShape>(true, 0);
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &placeholder_);
  r.body = std::make_unique<btRigidBody>(info);
  r.body->setUserPointer(&r.tag);
  const btTransform start = ToBt(def.pose) * CenterOfMass(r);
  r.body->setWorldTransform(start);
  r.body->setInterpolationWorldTransform(start);
  bodies_[id] = std::move(record);
  RebuildBody(r);
  TrackMoving(r);
}

// Each sub-step visits only what can move; a city's static colliders are most bodies.
void BulletWorld::TrackMoving(BodyRecord& r) {
  auto at = std::lower_bound(moving_.begin(), moving_.end(), r.id,
                             [](const BodyRecord* b, BodyId id) { return b->id < id; });
  const bool listed = at != moving_.end() && (*at)->id == r.id;
  const bool moves = bodies_.count(r.id) && r.def.type != BodyType::Static;
  if (moves && !listed) moving_.insert(at, &r);
  if (!moves && listed) moving_.erase(at);
}

void BulletWorld::ApplyBodySettings(BodyRecord& r) {
  const BodyDef& d = r.def;
  btRigidBody& b = *r.body;
  int flags = b.getCollisionFlags() &
              ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (d.type == BodyType::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
  if (d.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (r.children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  b.setCollisionFlags(flags);
  if (d.type == BodyType::Dynamic) {
    const float mass = std::max(d.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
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
  b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.setGravity(d.type == BodyType::Dynamic && d.useGravity ? ToBt(settings_.gravity)
                                                           : btVector3(0, 0, 0));
  if (!r.children.empty()) {
    const PhysicsMaterial& m = shapes_.at(r.children.front())->def.material;
    b.setFriction(m.friction);
    b.setRestitution(m.bounciness);
  }
  if (d.type == BodyType::Kinematic || (d.type == BodyType::Dynamic && !d.canSleep))
    b.forceActivationState(DISABLE_DEACTIVATION);
  else if (b.getActivationState() == DISABLE_DEACTIVATION)
    b.forceActivationState(ACTIVE_TAG);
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
  if (b.isInWorld()) world_.removeRigidBody(&b);
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(r.children.size()));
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
  r.compound = std::move(compound);
  ApplyBodySettings(r);
  world_.addRigidBody(&b);
  if (r.def.type == BodyType::Dynamic) b.activate(true);
}

void BulletWorld::DestroyBody(BodyId id) {
  if (Deferred([=, this] { DestroyBody(id); }, "a body destroyed")) return;
  BodyRecord* r = Body(id);
  if (!r) return;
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
  shapes_[id] = std::move(record);
  if (def.isTrigger) {
    r.tag.trigger = &r;
    r.sensor = std::make_unique<btCollisionObject>();
    r.sensor->setCollisionShape(r.shape.get());
    r.sensor->setUserPointer(&r.tag);
    world_.addCollisionObject(r.sensor.get());
    body->triggers.push_back(id);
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
  contactIndex_.clear();
  for (std::size_t i = 0; i < contacts_.size(); ++i)
    contactIndex_[{contacts_[i].shapeA, contacts_[i].shapeB}] = i;
}

void BulletWorld::PlaceSensors(const BodyRecord& r) {
  if (r.triggers.empty()) return;
  const btTransform pose = r.body->getWorldTransform() * CenterOfMass(r).inverse();
  for (ShapeId s : r.triggers) {
    ShapeRecord& shape = *shapes_.at(s);
    shape.sensor->setWorldTransform(pose * ToBt(shape.def.local));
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
  switch (mode) {
    case ForceMode::Acceleration: f *= mass; [[fallthrough]];
    case ForceMode::Force:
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
  r->body->setLinearVelocity(btVector3(0, 0, 0));
  r->body->setAngularVelocity(btVector3(0, 0, 0));
  r->body->forceActivationState(ISLAND_SLEEPING);
}

void BulletWorld::WakeUp(BodyId id) {
  if (Deferred([=, this] { WakeUp(id); }, "a body woken")) return;
  BodyRecord* r = Body(id);
  if (!r || r->def.type != BodyType::Dynamic) return;
  r->body->forceActivationState(r->def.canSleep ? ACTIVE_TAG : DISABLE_DEACTIVATION);
  r->body->setDeactivationTime(0);
}

bool BulletWorld::IsSleeping(BodyId id) const {
  const BodyRecord* r = Body(id);
  if (!r || r->def.type == BodyType::Static) return true;
  if (r->def.type == BodyType::Kinematic) return false;
  return r->body->getActivationState() == ISLAND_SLEEPING;
}

// ---- the step ----

void BulletWorld::Step(float seconds) {
  if (locked_) {
    log::Error("the physics world was stepped from inside its own step");
    return;
  }
  contacts_.clear();
  contactIndex_.clear();
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  const int count = std::max(1, static_cast<int>(std::lround(seconds * settings_.subStepRate)));
  const float h = seconds / static_cast<float>(count);
  locked_ = true;
  for (int i = 0; i < count; ++i) SubStep(i, count, h);
  locked_ = false;
  for (BodyRecord* r : moving_) {
    r->force.setZero();
    r->torque.setZero();
    r->hasTarget = false;
    PlaceSensors(*r);
  }
  auto changes = std::move(deferred_);
  deferred_.clear();
  for (auto& change : changes) change();
}

void BulletWorld::SubStep(int index, int count, float seconds) {
  for (BodyRecord* r : moving_) {
    btRigidBody& b = *r->body;
    if (r->hasTarget) {
      // Along the way to the target, so Bullet sees the speed it moves at.
      const float t = static_cast<float>(index + 1) / static_cast<float>(count);
      btTransform at;
      at.setOrigin(r->targetFrom.getOrigin().lerp(r->targetTo.getOrigin(), t));
      at.setRotation(r->targetFrom.getRotation().slerp(r->targetTo.getRotation(), t));
      b.setWorldTransform(at);
    }
    if (r->def.type == BodyType::Dynamic) {
      r->lastVelocity = b.getLinearVelocity();
      r->lastAngularVelocity = b.getAngularVelocity();
      if (!r->force.isZero() || !r->torque.isZero()) {
        b.applyCentralForce(r->force);
        b.applyTorque(r->torque);
      }
    }
    PlaceSensors(*r);
  }
  DriveVehicles(seconds);
  // One internal step of exactly `seconds`: no accumulator, so no step is ever
  // longer, shorter or skipped.
  world_.stepSimulation(seconds, 0);
  CollectContacts();
}

namespace {

btVector3 PointVelocity(const BodyRecord* r, const btVector3& point) {
  if (!r || r->def.type == BodyType::Static) return btVector3(0, 0, 0);
  const btRigidBody& b = *r->body;
  const bool dynamic = r->def.type == BodyType::Dynamic;
  const btVector3 v = dynamic ? r->lastVelocity : b.getLinearVelocity();
  const btVector3 w = dynamic ? r->lastAngularVelocity : b.getAngularVelocity();
  return v + w.cross(point - b.getCenterOfMassPosition());
}

}  // namespace

void BulletWorld::CollectContacts() {
  const int manifolds = dispatcher_.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
    const ObjectTag* t0 = TagOf(m->getBody0());
    const ObjectTag* t1 = TagOf(m->getBody1());
    if (!t0 || !t1) continue;
    const bool trigger = t0->trigger || t1->trigger;
    const float limit = trigger ? 0.0f : kTouchDistance;
    // A pair of one-shape objects is one pair for every point of its manifold: look
    // it up once.
    const bool perPoint = (!t0->trigger && t0->body->children.size() > 1) ||
                          (!t1->trigger && t1->body->children.size() > 1);
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t cached = kNone;
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      if (p.getDistance() > limit) continue;
      std::size_t index = cached;
      if (perPoint || cached == kNone) {
        const ShapeRecord* s0 = ShapeAt(*t0, p.m_index0);
        const ShapeRecord* s1 = ShapeAt(*t1, p.m_index1);
        if (!s0 || !s1) continue;
        auto [it, fresh] = contactIndex_.try_emplace({s0->id, s1->id}, contacts_.size());
        if (fresh) {
          ContactPair c;
          c.shapeA = s0->id;
          c.shapeB = s1->id;
          c.a = s0->def.owner;
          c.b = s1->def.owner;
          c.trigger = trigger;
          contacts_.push_back(c);
        }
        index = it->second;
        if (!perPoint) cached = index;
      }
      ContactPair& c = contacts_[index];
      const btVector3 point = (p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f;
      c.point = ToGlm(point);
      c.normal = ToGlm(p.m_normalWorldOnB);
      if (!trigger) c.impulse += p.getAppliedImpulse();
      // The strongest approach of the step stands for the impact.
      const glm::vec3 relative =
          ToGlm(PointVelocity(t1->body, point) - PointVelocity(t0->body, point));
      if (glm::dot(relative, relative) > glm::dot(c.relativeVelocity, c.relativeVelocity))
        c.relativeVelocity = relative;
    }
  }
}

std::vector<ContactPair> BulletWorld::TakeContacts() {
  contactIndex_.clear();
  return std::exchange(contacts_, {});
}

}  // namespace engine::bullet
