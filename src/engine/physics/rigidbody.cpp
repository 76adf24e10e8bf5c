/*
 * Stores a body's settings and passes each change on to the physics world or its server. Setters
 * write the local value first and notify second, so a value set while there is no body is not
 * lost. Forces, sleeping and waking go straight to the server's body and do nothing without one.
 * Move requests are only recorded in target_.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {
// Null while body_ is 0 or once the engine is gone; callers then fall back to a stored value or do
// nothing.
PhysicsServer* ServerOf(BodyId body) {
  return body && Engine::exists() ? &CurrentPhysicsWorld().server() : nullptr;
}
}  // namespace

void Rigidbody::OnActivated() {
  if (Engine::exists()) CurrentPhysicsWorld().AddBody(*this);
}

void Rigidbody::OnDeactivated() {
  if (Engine::exists()) CurrentPhysicsWorld().RemoveBody(*this);
}

// Call it after writing def_: UpdateBody gets the whole component and is not told which field
// changed.
void Rigidbody::Changed() {
  if (body_ && Engine::exists()) CurrentPhysicsWorld().UpdateBody(*this);
}

void Rigidbody::set_mass(float kg) {
  // The floor keeps the mass above zero: 0 or -5 becomes 0.0001.
  def_.mass = std::max(kg, 1e-4f);
  Changed();
}
void Rigidbody::set_drag(float drag) {
  def_.drag = std::max(drag, 0.0f);
  Changed();
}
void Rigidbody::set_angularDrag(float drag) {
  def_.angularDrag = std::max(drag, 0.0f);
  Changed();
}
void Rigidbody::set_useGravity(bool use) {
  def_.useGravity = use;
  Changed();
}
void Rigidbody::set_isKinematic(bool kinematic) {
  def_.type = kinematic ? BodyType::Kinematic : BodyType::Dynamic;
  Changed();
}
void Rigidbody::set_centerOfMass(const glm::vec3& local) {
  def_.centerOfMass = local;
  Changed();
}
void Rigidbody::set_canSleep(bool canSleep) {
  def_.canSleep = canSleep;
  Changed();
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
  if (auto* s = ServerOf(body_)) return s->GetWorldCenterOfMass(body_);
  return transform().TransformPoint(def_.centerOfMass);
}

glm::vec3 Rigidbody::velocity() const {
  if (auto* s = ServerOf(body_)) return s->GetVelocity(body_);
  return velocity_;
}
void Rigidbody::set_velocity(const glm::vec3& v) {
  // Stored even when a body exists, but the getter prefers the server's value, which changes as
  // the body moves.
  velocity_ = v;
  if (auto* s = ServerOf(body_)) s->SetVelocity(body_, v);
}
glm::vec3 Rigidbody::angularVelocity() const {
  if (auto* s = ServerOf(body_)) return s->GetAngularVelocity(body_);
  return angularVelocity_;
}
void Rigidbody::set_angularVelocity(const glm::vec3& w) {
  angularVelocity_ = w;
  if (auto* s = ServerOf(body_)) s->SetAngularVelocity(body_, w);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  // Unlike a velocity, a force given while there is no body is dropped, not kept for later.
  if (auto* s = ServerOf(body_)) s->AddForce(body_, force, mode);
}
void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                                   ForceMode mode) {
  if (auto* s = ServerOf(body_)) s->AddForceAtPoint(body_, force, worldPoint, mode);
}
void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (auto* s = ServerOf(body_)) s->AddTorque(body_, torque, mode);
}

void Rigidbody::MovePosition(const glm::vec3& world) {
  // The first request fills both halves of the target, so a lone MovePosition keeps the present
  // rotation. With a target already pending the other half stays: MoveRotation followed by
  // MovePosition keeps both.
  if (!hasTarget_) target_ = {world, transform().rotation()};
  target_.position = world;
  hasTarget_ = true;
}
void Rigidbody::MoveRotation(const glm::quat& world) {
  if (!hasTarget_) target_ = {transform().position(), world};
  target_.rotation = world;
  hasTarget_ = true;
}

void Rigidbody::Teleport() {
  if (Engine::exists()) CurrentPhysicsWorld().TeleportBody(*this);
}

void Rigidbody::Sleep() {
  if (auto* s = ServerOf(body_)) s->Sleep(body_);
}
void Rigidbody::WakeUp() {
  if (auto* s = ServerOf(body_)) s->WakeUp(body_);
}
bool Rigidbody::IsSleeping() const {
  auto* s = ServerOf(body_);
  // Without a body there is nothing to simulate, so it counts as asleep.
  return s ? s->IsSleeping(body_) : true;
}

}  // namespace engine
