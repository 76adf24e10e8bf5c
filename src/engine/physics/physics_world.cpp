/*
 * Ties rigidbodies, colliders and joints to their objects on the current PhysicsServer, where a
 * zero id means nothing is built. Step pushes transform and layer changes to the server, advances
 * it, copies simulated poses back and takes in the contacts; DispatchContacts sends the events
 * separately. Shapes and joints refer to bodies, so bodies are created first and destroyed last.
 * Contact receivers may change the world, so quiet_ holds dispatch back during work that must not
 * be interrupted.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

Pose WorldPose(const Transform& t) {
  Pose pose;
  t.GetPositionAndRotation(pose.position, pose.rotation);
  return pose;
}

// The pose actually stored after writing `pose`: a child's local values round.
Pose WritePose(Transform& t, const Pose& pose) {
  t.set_position(pose.position);
  t.set_rotation(pose.rotation);
  return WorldPose(t);
}

// An ancestor queued for destruction counts too, so RemoveBody does not reattach colliders that
// are about to go with it.
bool GoingAway(const Entity& o) {
  for (const Entity* p = &o; p; p = p->parent())
    if (p->destroyQueued()) return true;
  return false;
}

// The search starts at the collider's own object and passes over bodies that are inactive or have
// no server id. AddBody and RemoveBody rely on this: the id is set before colliders are moved in,
// and cleared before they look for a new home.
Rigidbody* NearestBody(const Collider& c) {
  for (Entity* o = &c.entity(); o; o = o->parent()) {
    auto* rb = o->Get<Rigidbody>();
    if (rb && rb->bodyId() && rb->activeAndEnabled()) return rb;
  }
  return nullptr;
}

template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

}  // namespace

PhysicsWorld& CurrentPhysicsWorld() { return Engine::instance().physicsWorld(); }

// A null argument selects the null backend, so server_ always points at something.
PhysicsWorld::PhysicsWorld(std::unique_ptr<PhysicsServer> server)
    : server_(server ? std::move(server) : std::make_unique<PhysicsServer>()) {}

PhysicsWorld::~PhysicsWorld() = default;

// Everything is torn down on the old server before the swap, because ids mean nothing to another
// server. Joints are left unbuilt here; the next SyncToServer builds them again.
void PhysicsWorld::SetServer(std::unique_ptr<PhysicsServer> server) {
  if (!server) server = std::make_unique<PhysicsServer>();
  if (server_->isLocked()) {
    log::Error("the physics backend cannot change while it steps");
    return;
  }
  for (Joint* j : joints_)
    if (j->joint_) server_->DestroyJoint(std::exchange(j->joint_, 0));
  // Without this, Detach would dispatch exits, and a receiver could alter colliders_ during the
  // loop.
  ++quiet_;
  for (Collider* c : colliders_) Detach(*c);
  --quiet_;
  for (Rigidbody* rb : bodies_) server_->DestroyBody(std::exchange(rb->body_, 0));
  // Starting b at a covers each pair once, which is enough because SetLayersCollide writes both
  // directions.
  for (int a = 0; a < kPhysicsLayerCount; ++a)
    for (int b = a; b < kPhysicsLayerCount; ++b)
      server->SetLayersCollide(a, b, server_->LayersCollide(a, b));
  server_ = std::move(server);
  // Bodies come first: NearestBody skips those without an id, so colliders attached earlier would
  // end up on static bodies.
  for (Rigidbody* rb : bodies_) CreateServerBody(*rb);
  for (Collider* c : colliders_) Attach(*c);
}

// ---- bodies ----

void PhysicsWorld::CreateServerBody(Rigidbody& rb) {
  BodyDef def = rb.def_;
  def.pose = WorldPose(rb.transform());
  def.layer = rb.entity().layer;
  // Recording the pose and layer keeps the next sync from seeing a new body as moved or relayered.
  rb.lastPose_ = def.pose;
  rb.lastLayer_ = def.layer;
  rb.body_ = server_->CreateBody(def);
  // Velocities saved by RemoveBody are restored here, so a body that is disabled and enabled again
  // keeps its motion.
  if (rb.velocity_ != glm::vec3(0.0f)) server_->SetVelocity(rb.body_, rb.velocity_);
  if (rb.angularVelocity_ != glm::vec3(0.0f))
    server_->SetAngularVelocity(rb.body_, rb.angularVelocity_);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
  if (rb.body_) return;
  CreateServerBody(rb);
  bodies_.push_back(&rb);
  // Colliders at or below it that sat on another body (or none) move onto this one.
  for (Collider* c : rb.entity().FindAllInChildren<Collider>())
    if (c->registered_ && c->attached_.get() != &rb && NearestBody(*c) == &rb) {
      Detach(*c);
      Attach(*c);
    }
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  if (!rb.body_) return;
  // Joints go before the body they refer to. They stay in joints_ with a zero id, so a later sync
  // can rebuild them.
  UnbuildJointsOf(rb.body_);
  // Detaching sends exits, whose receivers may change the world: walk a copy.
  std::vector<Handle<Collider>> moved;
  for (Collider* c : colliders_)
    if (c->attached_.get() == &rb) moved.emplace_back(c);
  // Both checks are repeated for each entry, since a receiver run by an earlier Detach may have
  // destroyed this collider or moved it to another body.
  for (auto& h : moved)
    if (Collider* c = h.get(); c && c->attached_.get() == &rb) Detach(*c);
  // Must be read before DestroyBody, while the id is still valid.
  rb.velocity_ = server_->GetVelocity(rb.body_);
  rb.angularVelocity_ = server_->GetAngularVelocity(rb.body_);
  server_->DestroyBody(std::exchange(rb.body_, 0));
  EraseOne(bodies_, &rb);
  // What stays in the world falls back on the next body up, or becomes static.
  for (auto& h : moved)
    if (Collider* c = h.get();
        c && c->registered_ && !c->shape_ && c->activeAndEnabled() && !GoingAway(c->entity()))
      Attach(*c);
}

void PhysicsWorld::TeleportBody(Rigidbody& rb) {
  // Cleared even when there is no server body, so one created later starts at rest. Dropping the
  // pending target keeps the next sync from moving the body away again.
  rb.velocity_ = rb.angularVelocity_ = glm::vec3(0.0f);
  rb.hasTarget_ = rb.writeTarget_ = false;
  if (!rb.body_) return;
  // Placed on the server now, so the next sync finds nothing to sweep.
  rb.lastPose_ = WorldPose(rb.transform());
  server_->SetPose(rb.body_, rb.lastPose_);
  server_->SetVelocity(rb.body_, glm::vec3(0.0f));
  server_->SetAngularVelocity(rb.body_, glm::vec3(0.0f));
  server_->WakeUp(rb.body_);
}

void PhysicsWorld::UpdateBody(Rigidbody& rb) {
  if (!rb.body_) return;
  BodyDef def = rb.def_;
  // The layer comes from the entity, not def_. Storing it in lastLayer_ stops SyncToServer from
  // repeating the update on each step.
  def.layer = rb.entity().layer;
  rb.lastLayer_ = def.layer;
  server_->UpdateBody(rb.body_, def);
}

// ---- colliders ----

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.registered_) return;
  c.registered_ = true;
  // slot_ is the collider's index in colliders_; RemoveCollider depends on the two agreeing.
  c.slot_ = colliders_.size();
  colliders_.push_back(&c);
  Attach(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  if (!c.registered_) return;
  Detach(c);
  c.registered_ = false;
  // A scene of thousands unloads collider by collider: take the last one's place.
  Collider* last = colliders_.back();
  // With five colliders, removing slot 1 moves the one in slot 4 there and updates its slot_.
  // Removing the last one just writes it over itself before the pop. The order of colliders_ is
  // therefore not preserved.
  colliders_[c.slot_] = last;
  last->slot_ = c.slot_;
  colliders_.pop_back();
}

void PhysicsWorld::RefreshCollider(Collider& c) {
  if (!c.registered_) return;
  Detach(c);
  Attach(c);
}

// Builds the collider's shape on the nearest usable Rigidbody or, if there is none, on a static
// body of its own. It expects no existing shape: callers run Detach first, or know that shape_ is
// zero.
void PhysicsWorld::Attach(Collider& c) {
  Entity& object = c.entity();
  const Transform& t = object.transform();
  // A mirrored object has a negative scale; the absolute value keeps shape sizes from turning
  // negative.
  const glm::vec3 scale = glm::abs(t.lossyScale());
  ShapeDef def;
  c.DescribeShape(def, scale);
  def.isTrigger = c.isTrigger_;
  def.layer = object.layer;
  def.material = c.material_;
  def.owner = &c;
  const Pose pose = WorldPose(t);
  const glm::vec3 worldCenter = t.TransformPoint(c.center_);
  Rigidbody* rb = NearestBody(c);
  if (rb) {
    const Pose bodyPose = WorldPose(rb->transform());
    const glm::quat inverse = glm::inverse(bodyPose.rotation);
    // Brings the world centre into the body's frame. For a body at (10, 0, 0) turned 90 degrees
    // about Y, a centre at (12, 0, 0) is 2 m away along X and becomes (0, 0, 2).
    def.local.position = inverse * (worldCenter - bodyPose.position);
    def.local.rotation = glm::normalize(inverse * pose.rotation);
    c.attached_.Reset(rb);
    c.body_ = rb->body_;
    c.ownsBody_ = false;
  } else {
    BodyDef body;
    body.type = BodyType::Static;
    body.pose = pose;
    body.layer = object.layer;
    // The static body takes the object's own pose and the shape carries the centre offset, so
    // SyncToServer can follow a moved object with SetPose alone.
    def.local.position = glm::inverse(pose.rotation) * (worldCenter - pose.position);
    c.attached_.Reset(nullptr);
    c.body_ = server_->CreateBody(body);
    c.ownsBody_ = true;
    c.lastPose_ = pose;
  }
  c.lastLayer_ = object.layer;
  c.shape_ = server_->AddShape(c.body_, def);
}

void PhysicsWorld::Detach(Collider& c) {
  if (!c.shape_) return;
  // The survivors hear their exits now, while this collider still exists.
  contacts_.Remove(c.shape_);
  // Dispatch runs component code, so it waits while the server is locked or quiet_ is raised. The
  // exits then stay in contacts_ until a later Dispatch.
  if (!server_->isLocked() && !quiet_) contacts_.Dispatch();
  server_->RemoveShape(std::exchange(c.shape_, 0));
  // Only the static body made by Attach is destroyed here; a Rigidbody's body belongs to the
  // Rigidbody.
  if (c.ownsBody_) server_->DestroyBody(c.body_);
  c.body_ = 0;
  c.ownsBody_ = false;
  c.attached_.Reset(nullptr);
}

// ---- joints ----

void PhysicsWorld::AddJoint(Joint& j) {
  if (j.registered_) return;
  j.registered_ = true;
  joints_.push_back(&j);
  // The result can be ignored: if a body does not exist yet, the joint stays registered and
  // SyncToServer tries again.
  BuildJoint(j);
}

void PhysicsWorld::RemoveJoint(Joint& j) {
  if (!j.registered_) return;
  if (j.joint_) server_->DestroyJoint(std::exchange(j.joint_, 0));
  j.registered_ = false;
  EraseOne(joints_, &j);
}

void PhysicsWorld::RebuildJoint(Joint& j) {
  if (!j.registered_) return;
  if (j.joint_) server_->DestroyJoint(std::exchange(j.joint_, 0));
  BuildJoint(j);
}

bool PhysicsWorld::BuildJoint(Joint& j) {
  auto* rb = j.Get<Rigidbody>();
  Rigidbody* other = j.connectedBody.get();
  // An empty connectedBody is valid and joins to the world, but one that is set without a server
  // body yet makes the build fail for now.
  if (!rb || !rb->body_ || (other && !other->body_)) return false;
  const Transform& t = j.transform();
  JointDef def;
  def.type = j.type;
  def.bodyA = rb->body_;
  def.bodyB = other ? other->body_ : 0;
  // The server wants the anchor and axis in world space, so they are converted from the transform
  // as it stands at this moment.
  def.anchor = t.TransformPoint(j.anchor);
  def.axis = glm::normalize(t.rotation() * j.axis);
  def.useLimits = j.useLimits;
  def.lowerAngle = j.lowerAngle;
  def.upperAngle = j.upperAngle;
  def.swingSpan1 = j.swingSpan1;
  def.swingSpan2 = j.swingSpan2;
  def.twistSpan = j.twistSpan;
  def.collideConnected = j.enableCollision;
  j.hadConnectedBody_ = other != nullptr;
  j.joint_ = server_->CreateJoint(def);
  j.bodyA_ = def.bodyA;
  j.bodyB_ = def.bodyB;
  return j.joint_ != 0;
}

void PhysicsWorld::UnbuildJointsOf(BodyId body) {
  for (Joint* j : joints_)
    if (j->joint_ && (j->bodyA_ == body || j->bodyB_ == body))
      server_->DestroyJoint(std::exchange(j->joint_, 0));
}

// ---- the step ----

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  server_->SetLayersCollide(a, b, collide);
}

void PhysicsWorld::SyncToServer() {
  // Retries joints that are not built. One that had a connected body and has since lost it is left
  // out, because building it now would join it to the world.
  for (Joint* j : joints_)
    if (!j->joint_ && j->activeAndEnabled() && !(j->hadConnectedBody_ && !j->connectedBody))
      BuildJoint(*j);
  for (Rigidbody* rb : bodies_) {
    if (rb->entity().layer != rb->lastLayer_) UpdateBody(*rb);
    const Pose now = WorldPose(rb->transform());
    const bool kinematic = rb->isKinematic();
    // An explicit target takes priority over a change to the transform, and is used up by this one
    // sync.
    if (rb->hasTarget_) {
      rb->hasTarget_ = false;
      if (kinematic) {
        server_->SetKinematicTarget(rb->body_, rb->target_);
        rb->writeTarget_ = true;  // the transform follows once the step is over
      } else {
        server_->SetPose(rb->body_, rb->target_);
        server_->WakeUp(rb->body_);
        // Keeping the pose as read back, not the target itself, prevents rounding from looking
        // like a fresh move on the next sync.
        rb->lastPose_ = WritePose(rb->transform(), rb->target_);
      }
    } else if (!(now == rb->lastPose_)) {
      rb->lastPose_ = now;
      if (kinematic) {
        server_->SetKinematicTarget(rb->body_, now);
      } else {
        // A non-kinematic body moved through its transform is placed at once and woken, since
        // SyncFromServer ignores sleeping bodies.
        server_->SetPose(rb->body_, now);
        server_->WakeUp(rb->body_);
      }
    }
  }
  std::vector<Collider*> relayered;
  // A static scene puts many colliders on one object, listed one after another: its pose
  // is looked up once for the run of them (nothing moves while this loop runs).
  const Entity* posed = nullptr;
  Pose now;
  for (Collider* c : colliders_) {
    const Entity& object = c->entity();
    if (object.layer != c->lastLayer_) {
      // Refreshing is put off until the loop ends. The pose check can be skipped, because Attach
      // reads the current pose anyway.
      relayered.push_back(c);
      continue;
    }
    // Shapes on a Rigidbody move with that body, so only colliders with their own static body need
    // their pose sent.
    if (!c->ownsBody_) continue;
    if (&object != posed) {
      now = WorldPose(object.transform());
      posed = &object;
    }
    if (!(now == c->lastPose_)) {
      server_->SetPose(c->body_, now);
      c->lastPose_ = now;
    }
  }
  // Their exits wait for this step's dispatch: no component code runs mid-sync.
  ++quiet_;
  for (Collider* c : relayered) RefreshCollider(*c);
  --quiet_;
}

void PhysicsWorld::SyncFromServer() {
  for (Rigidbody* rb : bodies_) {
    if (rb->isKinematic()) {
      // Kinematic transforms normally lead the server, so they are written only after an explicit
      // target, which the step has now reached.
      if (rb->writeTarget_) rb->lastPose_ = WritePose(rb->transform(), rb->target_);
      rb->writeTarget_ = false;
      continue;
    }
    if (server_->IsSleeping(rb->body_)) continue;
    const Pose pose = server_->GetPose(rb->body_);
    // An unchanged pose is not written, which spares the transform a needless update.
    if (pose == rb->lastPose_) continue;
    rb->lastPose_ = WritePose(rb->transform(), pose);
  }
}

void PhysicsWorld::Step(float seconds) {
  SyncToServer();
  server_->Step(seconds);
  SyncFromServer();
  // Contacts are only recorded here. No events go out until DispatchContacts, when both syncs are
  // finished and receivers can change the world.
  contacts_.Update(server_->TakeContacts());
}

void PhysicsWorld::DispatchContacts() { contacts_.Dispatch(); }

}  // namespace engine
