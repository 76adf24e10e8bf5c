/*
 * Answers ray, sphere-sweep and sphere-overlap queries against the Bullet world. Each query builds
 * a callback on the stack and hands it to Bullet, which asks needsCollision about an object before
 * testing its shapes and then reports hits to addSingleResult. Filtering has two stages:
 * PassesQuery judges the whole body, and the layer mask is checked later, once the shape that was
 * hit is known. ObjectTag, reached through an object's user pointer, leads from Bullet's objects
 * back to the engine's records.
 */
#include <algorithm>

#include "engine/physics/bullet/bullet_convert.h"
#include "engine/physics/bullet/bullet_world.h"

namespace engine::bullet {
namespace {

// Far enough for any map, near enough that a ray's end stays precise in floats.
constexpr float kMaxQueryDistance = 1e5f;

// The cast is unchecked: a user pointer in this world must be null or point to an ObjectTag.
// Objects without a tag are passed over by the queries.
const ObjectTag* TagOf(const btCollisionObject* o) {
  return o ? static_cast<const ObjectTag*>(o->getUserPointer()) : nullptr;
}
const ObjectTag* TagOf(const btBroadphaseProxy* proxy) {
  return TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

RaycastHit MakeHit(const ShapeRecord& shape, const glm::vec3& point, const glm::vec3& normal,
                   float distance) {
  RaycastHit hit;
  hit.point = point;
  hit.normal = normal;
  hit.distance = distance;
  hit.collider = shape.def.owner;
  hit.shape = shape.id;
  hit.body = shape.body;
  return hit;
}

// Serves both ray queries: with all_ false, hits holds just the nearest hit so far; with all_
// true, it gathers each reported hit in no set order.
class RayCallback : public btCollisionWorld::RayResultCallback {
 public:
  RayCallback(const BulletWorld& world, const QueryFilter& filter, bool all, btVector3 from,
              btVector3 to)
      : world_(world), filter_(filter), all_(all), from_(from), to_(to) {}
  // Replaces Bullet's own group and mask test, so the engine's filter decides here.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const ObjectTag* tag = TagOf(proxy);
    return tag && world_.PassesQuery(*tag, filter_);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const ObjectTag* tag = TagOf(r.m_collisionObject);
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const ShapeRecord* shape = tag ? world_.ShapeAt(*tag, index) : nullptr;
    // The shapes of one body can lie on different layers, so the mask is tested per shape: mask 5
    // (binary 101) lets layers 0 and 2 through. Returning the fraction unchanged rejects the hit
    // without shortening the ray, so shapes behind it can still be found.
    if (!shape || !((filter_.layerMask >> shape->def.layer) & 1)) return m_closestHitFraction;
    const btVector3 normal =
        normalInWorld ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // The fraction runs from 0 at from_ to 1 at to_: on a ray 100 long, 0.25 gives a point and a
    // distance 25 along it.
    const btVector3 point = from_.lerp(to_, r.m_hitFraction);
    RaycastHit hit = MakeHit(*shape, ToGlm(point), ToGlm(normal.normalized()),
                             (to_ - from_).length() * r.m_hitFraction);
    m_collisionObject = r.m_collisionObject;
    if (all_) {
      hits.push_back(hit);
      return m_closestHitFraction;  // stays 1: keep going
    }
    // Shortening the ray makes Bullet report nearer hits only, so each new hit replaces the last.
    m_closestHitFraction = r.m_hitFraction;
    hits.assign(1, hit);
    return r.m_hitFraction;
  }
  std::vector<RaycastHit> hits;

 private:
  const BulletWorld& world_;
  QueryFilter filter_;
  bool all_;
  btVector3 from_, to_;
};

// Keeps the nearest hit of a sweep, by the same filtering and shortening as the ray callback. The
// hit is meaningful only when found is true.
class SweepCallback : public btCollisionWorld::ConvexResultCallback {
 public:
  SweepCallback(const BulletWorld& world, const QueryFilter& filter, float length)
      : world_(world), filter_(filter), length_(length) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const ObjectTag* tag = TagOf(proxy);
    return tag && world_.PassesQuery(*tag, filter_);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const ObjectTag* tag = TagOf(r.m_hitCollisionObject);
    const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const ShapeRecord* shape = tag ? world_.ShapeAt(*tag, index) : nullptr;
    if (!shape || !((filter_.layerMask >> shape->def.layer) & 1)) return m_closestHitFraction;
    const btVector3 normal =
        normalInWorld ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    m_closestHitFraction = r.m_hitFraction;
    // For sweeps Bullet gives the hit point in world space despite the field's name, so it is not
    // transformed.
    hit = MakeHit(*shape, ToGlm(r.m_hitPointLocal), ToGlm(normal.normalized()),
                  length_ * r.m_hitFraction);
    found = true;
    return r.m_hitFraction;
  }
  RaycastHit hit;
  bool found = false;

 private:
  const BulletWorld& world_;
  QueryFilter filter_;
  float length_;
};

// Collects the shapes that touch the probe, each listed once however many contact points Bullet
// reports for it.
class OverlapCallback : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCallback(const BulletWorld& world, const QueryFilter& filter,
                  const btCollisionObject* probe)
      : world_(world), filter_(filter), probe_(probe) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const ObjectTag* tag = TagOf(proxy);
    return tag && world_.PassesQuery(*tag, filter_);
  }
  btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet may also report points across a small gap, with a positive distance; those are not
    // overlaps.
    if (p.getDistance() > 0) return 0;
    // Bullet may put the probe on either side of the pair, so the other object, and its index,
    // must be picked to match.
    const bool firstIsProbe = w0->getCollisionObject() == probe_;
    const btCollisionObjectWrapper* other = firstIsProbe ? w1 : w0;
    const ObjectTag* tag = TagOf(other->getCollisionObject());
    if (!tag) return 0;
    // A compound's part comes with its own shape, which carries its id.
    const int own = other->getCollisionShape()->getUserIndex();
    // BuildShape stores the shape's id as its user index. Bullet's default is -1, so a shape
    // without an id falls through to the lookup by index below.
    const ShapeRecord* shape = own > 0 ? world_.ShapeById(static_cast<ShapeId>(own)) : nullptr;
    if (!shape) shape = world_.ShapeAt(*tag, firstIsProbe ? index1 : index0);
    if (!shape || !((filter_.layerMask >> shape->def.layer) & 1)) return 0;
    for (const OverlapHit& h : hits)
      if (h.shape == shape->id) return 0;
    hits.push_back({shape->def.owner, shape->id, shape->body});
    return 0;
  }
  std::vector<OverlapHit> hits;

 private:
  const BulletWorld& world_;
  QueryFilter filter_;
  const btCollisionObject* probe_;
};

}  // namespace

// A trigger passes only if the filter asks for triggers, and a solid object only if its body has
// shapes. An ignoreBody of 0 ignores nobody.
bool BulletWorld::PassesQuery(const ObjectTag& tag, const QueryFilter& filter) const {
  if (!tag.body) return false;
  if (filter.ignoreBody && tag.body->id == filter.ignoreBody) return false;
  if (tag.trigger) return filter.hitTriggers;
  return !tag.body->children.empty();
}

const ShapeRecord* BulletWorld::ShapeById(ShapeId id) const {
  auto it = shapes_.find(id);
  return it == shapes_.end() ? nullptr : it->second.get();
}

bool BulletWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                          RaycastHit* hit, const QueryFilter& filter) const {
  const btVector3 from = ToBt(origin);
  // The cap also turns an infinite maxDistance into a finite end point; infinity times a zero
  // direction component would be NaN. The distance is a true length only if direction has unit
  // length.
  const btVector3 to = ToBt(origin + direction * std::min(maxDistance, kMaxQueryDistance));
  RayCallback cb(*this, filter, false, from, to);
  world_.rayTest(from, to, cb);
  if (cb.hits.empty()) return false;
  // On a miss the caller's hit is left untouched, and a null pointer asks just whether something
  // was hit.
  if (hit) *hit = cb.hits.front();
  return true;
}

std::vector<RaycastHit> BulletWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance,
                                                const QueryFilter& filter) const {
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + direction * std::min(maxDistance, kMaxQueryDistance));
  RayCallback cb(*this, filter, true, from, to);
  world_.rayTest(from, to, cb);
  // A triangle mesh can report several triangles along one ray, so a shape may appear more than
  // once. Hits at equal distance keep the order Bullet gave them.
  std::stable_sort(cb.hits.begin(), cb.hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance < b.distance;
  });
  // A member of a local is not moved implicitly on return; without std::move the vector would be
  // copied.
  return std::move(cb.hits);
}

// The distance returned is how far the sphere's centre travels, not how far away the contact point
// is: a sphere of radius 0.5 sent straight at a wall 10 away reports about 9.5.
bool BulletWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                             float maxDistance, RaycastHit* hit, const QueryFilter& filter) const {
  const float length = std::min(maxDistance, kMaxQueryDistance);
  // A zero or negative radius is raised to 0.001, so Bullet gets a sphere with some size.
  btSphereShape sphere(std::max(radius, 1e-3f));
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + direction * length));
  SweepCallback cb(*this, filter, length);
  world_.convexSweepTest(&sphere, from, to, cb);
  if (!cb.found) return false;
  if (hit) *hit = cb.hit;
  return true;
}

std::vector<OverlapHit> BulletWorld::OverlapSphere(const glm::vec3& center, float radius,
                                                   const QueryFilter& filter) const {
  btSphereShape sphere(std::max(radius, 1e-3f));
  // The probe is never added to the world; it lives for this one test and has no tag of its own.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  OverlapCallback cb(*this, filter, &probe);
  // contactTest is not const in Bullet, though it changes nothing of the world.
  const_cast<btDiscreteDynamicsWorld&>(world_).contactTest(&probe, cb);
  return std::move(cb.hits);
}

}  // namespace engine::bullet
