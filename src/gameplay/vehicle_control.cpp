#include "gameplay/vehicle_control.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/sequence.h"
#include "engine/transform.h"
#include "gameplay/loose_prop.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_driver.h"

namespace gravelon {
namespace {

// Below this (m/s) a car counts as stopped: a brake no longer slows it, a pedal moves it.
constexpr float kStill = 0.5f;

}  // namespace

float VehicleControl::SteerAngle(float aiSteer, float speed, float maxSteer) {
  if (!(maxSteer > 0)) return 0;
  // The clamp's upper end never falls below its lower one, for a maximum under 1.
  const float d = std::clamp(speed / maxSteer, 1.0f, std::max(maxSteer, 1.0f));
  return aiSteer * (maxSteer / d);
}

void VehicleControl::TakeHorn() {
  auto* ai = steering.get();
  if (!ai) ai = Get<TrafficAIVehicle>(), steering = ai;
  auto* controller = Get<platform::VehicleController>();
  if (ai && controller && controller->hornSource) ai->horn = controller->hornSource.get();
}

void VehicleControl::OnFirstFrame() { TakeHorn(); }
void VehicleControl::OnActivated() { TakeHorn(); }

void VehicleControl::OnFixedStep() {
  auto* ai = steering.get();
  auto* body = Get<engine::Rigidbody>();
  auto* driver = Get<platform::VehicleDriver>();
  auto* controller = Get<platform::VehicleController>();
  if (!ai || !body || !driver || !controller) return;
  const float speed = glm::length(body->velocity()) * 2.7f;
  ai->vehicleSpeed = speed;
  const float brakePower = controller->brakeTorque;
  const float maxSteer = driver->handling.maxSteerAngle;
  Wheels w;
  if (ai->vehicleStatus == TrafficAIVehicle::VehicleStatus::Empty) {
    w.brakeTorque = brakePower;
  } else {
    w.brakeTorque = ai->AIBrake ? brakePower : 0;
    if (ai->fallowMe) {
      const float playerSpeed = ai->player ? ai->player->speed : 0;
      if (speed <= std::max(playerSpeed, 30.0f)) {
        w.motorTorque = ai->AIAccel * 10000;
      } else {
        w.motorTorque = 0;
        w.brakeTorque = 1000;
      }
    }
    w.steerAngle = SteerAngle(ai->AISteer, speed, maxSteer);
  }
  applied_ = w;

  // The driver takes pedals: the brake share of the car's brake power while it rolls,
  // else the motor's share of a full pedal (negative backs up).
  const float forward = glm::dot(body->velocity(), transform().forward());
  float vertical = 0;
  if (w.brakeTorque > 0 && std::abs(forward) > kStill)
    vertical = -std::clamp(w.brakeTorque / std::max(brakePower, 1.0f), 0.0f, 1.0f) *
               (forward > 0 ? 1.0f : -1.0f);
  else if (w.brakeTorque == 0 || w.motorTorque < 0)
    vertical = std::clamp(w.motorTorque / kFullMotorTorque, -1.0f, 1.0f);
  driver->useExternalInput = true;
  driver->externalInput = platform::DriverInput{
      .steer = maxSteer > 0 ? std::clamp(w.steerAngle / maxSteer, -1.0f, 1.0f) : 0,
      .vertical = vertical};
}

void VehicleControl::OnTriggerBegin(engine::Collider& other) {
  engine::Entity& prop = other.entity();
  if (prop.tag != "Rigidbody") return;
  std::vector<engine::Entity*> parts;
  for (const auto& child : prop.children()) parts.push_back(child.get());
  if (parts.empty()) parts.push_back(&prop);
  for (engine::Entity* part : parts) KnockOver(*part);
  prop.tag = "Untagged";  // knocked once
  ScheduleRemoval(prop, kPropLifetime);
}

}  // namespace gravelon
