#pragma once
// The chase driver of a traffic car: on every physics step it applies the outputs of
// the car's TrafficAIVehicle to its wheels through the car's vehicle driver (throttle
// from the motor torque, brake from the brake torque, steering narrowing with speed),
// and never lets a chasing car outrun the player. While enabled, loose props (triggers
// tagged "Rigidbody") it drives into fall over as dynamic bodies and go 20 s later.
// Enabled only while the car chases. Torque in N·m, speeds as the steering's.
#include "engine/object.h"
#include "gameplay/traffic_ai_vehicle.h"

namespace platform {
class VehicleDriver;
}

namespace gravelon {

class VehicleControl : public engine::Component {
 public:
  static constexpr float kPropLifetime = 20;  // s a knocked prop stays

  // The wheel torque that is a full pedal for the car's driver.
  static constexpr float kFullMotorTorque = 10000;

  engine::Handle<TrafficAIVehicle> steering;

  // What one physics step applies, kept for the look of it and for tests.
  struct Wheels {
    float motorTorque = 0, brakeTorque = 0;
    float steerAngle = 0;  // degrees, the steerable wheels'
  };
  const Wheels& applied() const { return applied_; }

  // The steering angle for `aiSteer` at `speed` with the wheels' maximum steer (both
  // degrees): it narrows as the speed grows; a wheel without steer (0 or less) stays
  // straight.
  static float SteerAngle(float aiSteer, float speed, float maxSteer);

  void OnFirstFrame() override;
  void OnActivated() override;
  void OnFixedStep() override;
  void OnTriggerBegin(engine::Collider& other) override;

 private:
  void TakeHorn();
  Wheels applied_;
};

}  // namespace gravelon
