/*
 * Carries a vehicle's visible extras from its owner to the copies other players see. On the
 * owner's side CaptureLook samples the controller and WriteLook packs the result into the state;
 * on the other side ReadLook unpacks it and ShowLook applies it to the copy's controller.
 */
#include "online/vehicle_look.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "protocol/vehicle_state.h"

namespace gravelon {
namespace {

// The yaw of a wheel collider's local turn, which is a pure turn about Y.
float YawDegrees(const glm::quat& q) { return glm::degrees(2.0f * std::atan2(q.y, q.w)); }

}  // namespace

void WriteLook(const VehicleLook& look, protocol::VehicleState& state) {
  const float share = look.steerDegrees / kShownSteerLockDegrees;
  // 22.5 degrees is sent as 0.5 and 60 as 1; a steer that is not finite is sent as straight ahead.
  state.steer = std::isfinite(share) ? std::clamp(share, -1.0f, 1.0f) : 0.0f;
  state.flags = (look.headLights ? kHeadLightsFlag : 0u) | (look.braking ? kBrakingFlag : 0u) |
                (look.tyreSmoke ? kTyreSmokeFlag : 0u);
}

VehicleLook ReadLook(const protocol::VehicleState& state) {
  VehicleLook look;
  // A share outside -1..1 is dropped, not clamped, so the wheels stay straight.
  if (std::isfinite(state.steer) && std::fabs(state.steer) <= 1.0f)
    look.steerDegrees = state.steer * kShownSteerLockDegrees;
  look.headLights = (state.flags & kHeadLightsFlag) != 0;
  look.braking = (state.flags & kBrakingFlag) != 0;
  look.tyreSmoke = (state.flags & kTyreSmokeFlag) != 0;
  return look;
}

VehicleLook CaptureLook(const platform::VehicleController& controller) {
  VehicleLook look;
  for (const auto& wheel : controller.wheels)
    if (wheel.canSteer && wheel.collider) {
      // A quaternion and its negation are the same turn, but the formula can give them yaws 360
      // apart: 10 degrees may come out as -350, which the lines below bring back to 10.
      float yaw = YawDegrees(wheel.collider->transform().localRotation);
      if (yaw > 180) yaw -= 360;
      if (yaw < -180) yaw += 360;
      look.steerDegrees = yaw;
      // The first steerable wheel with a collider speaks for all of them.
      break;
    }
  look.headLights = controller.lowBeamHeadLightsOn();
  look.braking = controller.drive.brakeInput > 0.1f || controller.direction < 0;
  look.tyreSmoke = controller.smokeEmitting();
  return look;
}

void ShowLook(const VehicleLook& look, float forwardSpeed, platform::VehicleController& copy) {
  for (auto& wheel : copy.wheels)
    if (wheel.canSteer && wheel.collider)
      wheel.collider->transform().localRotation =
          glm::angleAxis(glm::radians(look.steerDegrees), glm::vec3(0, 1, 0));
  if (!std::isfinite(forwardSpeed)) forwardSpeed = 0;
  // The rev model rolls the wheels from these and lights the brakes when reversing.
  copy.speed = std::fabs(forwardSpeed) * 3.6f;
  // The small margin keeps a copy that is almost at rest from flickering into reverse.
  copy.direction = forwardSpeed < -0.1f ? -1 : 1;
  copy.drive.steerInput = look.steerDegrees / kShownSteerLockDegrees;
  copy.drive.brakeInput = look.braking ? 1.0f : 0.0f;
  if (copy.lowBeamHeadLightsOn() != look.headLights) copy.SetLowBeamHeadLights(look.headLights);
  copy.tyreSmoke = look.tyreSmoke;
}

}  // namespace gravelon
