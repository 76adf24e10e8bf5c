#include <glm/geometric.hpp>

#include "engine/log.h"
#include "engine/physics/bullet/bullet_convert.h"
#include "engine/physics/bullet/bullet_world.h"

namespace engine::bullet {
namespace {

// A ray this close to parallel to the ground (cosine of the angle to its normal) reports
// no compression speed: the slide along the ground over it grows without bound.
constexpr float kLeastSlant = 0.1f;

glm::vec3 VelocityAt(const btRigidBody& b, const glm::vec3& point) {
  return ToGlm(b.getVelocityInLocalPoint(ToBt(point) - b.getCenterOfMassPosition()));
}

}  // namespace

VehicleId BulletWorld::CreateVehicle(const VehicleDef& def) {
  const VehicleId id = NextId();
  auto make = [=, this] {
    if (!Body(def.chassis)) {
      log::Error("a vehicle names chassis body {}, which does not exist", def.chassis);
      return;
    }
    auto record = std::make_unique<VehicleRecord>();
    record->id = id;
    record->def = def;
    record->contacts.resize(def.wheels.size());
    vehicles_[id] = std::move(record);
  };
  if (!Deferred(make, "a new vehicle")) make();
  return id;
}

void BulletWorld::DestroyVehicle(VehicleId id) {
  if (Deferred([=, this] { DestroyVehicle(id); }, "a vehicle destroyed")) return;
  vehicles_.erase(id);
}

std::vector<WheelContact> BulletWorld::GetWheelContacts(VehicleId id) const {
  auto it = vehicles_.find(id);
  return it == vehicles_.end() ? std::vector<WheelContact>{} : it->second->contacts;
}

// Before each sub-step: cast every wheel, ask the driver for forces, apply them.
void BulletWorld::DriveVehicles(float seconds) {
  for (auto& [id, v] : vehicles_) {
    BodyRecord* chassis = Body(v->def.chassis);
    if (!chassis) continue;
    btRigidBody& body = *chassis->body;
    const Pose pose = GetPose(chassis->id);
    QueryFilter filter;
    filter.layerMask = v->def.rayLayerMask;
    filter.ignoreBody = chassis->id;
    const auto& wheels = v->def.wheels;
    std::vector<BodyId> grounds(wheels.size(), 0);
    for (std::size_t i = 0; i < wheels.size(); ++i) {
      const WheelDef& w = wheels[i];
      WheelContact& c = v->contacts[i];
      c = {};
      c.hardPoint = pose.position + pose.rotation * w.chassisPoint;
      c.direction = glm::normalize(pose.rotation * w.direction);
      c.axle = glm::normalize(pose.rotation * w.axle);
      const float reach = w.restLength + w.radius;
      RaycastHit hit;
      if (!Raycast(c.hardPoint, c.direction, reach, &hit, filter)) continue;
      c.inContact = true;
      c.point = hit.point;
      c.normal = hit.normal;
      c.ground = hit.collider;
      grounds[i] = hit.body;
      if (const ShapeRecord* s = ShapeById(hit.shape)) c.groundMaterial = s->def.material;
      c.compression = reach - hit.distance;
      glm::vec3 groundVelocity(0.0f);
      if (const BodyRecord* g = Body(hit.body); g && g->def.type != BodyType::Static)
        groundVelocity = VelocityAt(*g->body, c.point);
      c.contactVelocity = VelocityAt(body, c.point) - groundVelocity;
      // How fast the ray's length to the ground shrinks: the contact's approach along the
      // ground normal over the ray's slant to it. A tilted ray sliding over level ground
      // keeps its length, however fast it moves along itself.
      const float slant = -glm::dot(c.normal, c.direction);
      c.compressionSpeed = slant > kLeastSlant ? -glm::dot(c.contactVelocity, c.normal) / slant : 0;
    }
    if (!v->def.forces) continue;
    VehicleSubStep step;
    step.vehicle = id;
    step.seconds = seconds;
    step.chassisPose = pose;
    step.velocity = ToGlm(body.getLinearVelocity());
    step.angularVelocity = ToGlm(body.getAngularVelocity());
    VehicleForces& out = v->forces;
    out.wheelForces.assign(wheels.size(), glm::vec3(0.0f));
    out.chassisForce = glm::vec3(0.0f);
    out.chassisTorque = glm::vec3(0.0f);
    v->def.forces(step, v->contacts, wheels, out);
    // A chassis held kinematic is moved by code: Bullet would keep forces on it and hand
    // them all over the step it turns dynamic again.
    if (chassis->def.type != BodyType::Dynamic) continue;
    bool pushed = false;
    for (std::size_t i = 0; i < wheels.size() && i < out.wheelForces.size(); ++i) {
      const WheelContact& c = v->contacts[i];
      const glm::vec3 f = out.wheelForces[i];
      if (!c.inContact || f == glm::vec3(0.0f)) continue;
      body.applyForce(ToBt(f), ToBt(c.point) - body.getCenterOfMassPosition());
      pushed = true;
      // The ground is pushed back, when it can move.
      if (BodyRecord* g = Body(grounds[i]); g && g->def.type == BodyType::Dynamic) {
        g->body->applyForce(ToBt(-f), ToBt(c.point) - g->body->getCenterOfMassPosition());
        g->body->activate();
      }
    }
    if (out.chassisForce != glm::vec3(0.0f) || out.chassisTorque != glm::vec3(0.0f)) {
      body.applyCentralForce(ToBt(out.chassisForce));
      body.applyTorque(ToBt(out.chassisTorque));
      pushed = true;
    }
    if (pushed) body.activate();
  }
}

}  // namespace engine::bullet
