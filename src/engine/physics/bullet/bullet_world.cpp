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

// ---- the step ----

void BulletWorld::Step(float seconds) {
  if (locked_) {
    log::Error("the physics world was stepped from inside its own step");
    return;
  }
  contacts_.clear();
  contactIndex_.clear();
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  // Never longer than 1/rate; the slack keeps 0.02 s at 150 Hz three sub-steps, not
  // four, whatever float rounding does to 0.02 * 150.
  const int count =
      std::max(1, static_cast<int>(std::ceil(seconds * settings_.subStepRate - 1e-3f)));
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
    // What Bullet's step does for the kinematic bodies awake in it: the velocity is the
    // sub-step's move.
    if (Resting(*r)) b.saveKinematicState(seconds);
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
