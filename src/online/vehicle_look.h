#pragma once
// What another player's copy shows beyond its pose: the front wheels' steer, the wheels'
// roll, the head lights, the brake lights and the tyre smoke. The owner writes them into
// the state it sends (steer as a share of kShownSteerLockDegrees, the rest as flag bits);
// the copy reads them back, each missing or unusable value as its default. The wheels'
// roll is not sent: a copy rolls them at the speed it is shown moving along its nose.
#include <cstdint>

#include "platform/vehicle/vehicle_controller.h"

// Forward declared: the game's layers that show copies do not see the wire's types.
namespace protocol {
struct VehicleState;
}

namespace gravelon {

struct VehicleLook {
  float steerDegrees = 0;  // the front wheels' yaw, positive to the right
  bool headLights = false;
  bool braking = false;
  bool tyreSmoke = false;
};

// The flag bits of protocol::VehicleState::flags this game uses; others are ignored.
inline constexpr std::uint32_t kHeadLightsFlag = 1u << 0;
inline constexpr std::uint32_t kBrakingFlag = 1u << 1;
inline constexpr std::uint32_t kTyreSmokeFlag = 1u << 2;
// The widest steer a copy shows, degrees; the wire carries -1..1 of it.
inline constexpr float kShownSteerLockDegrees = 45;

void WriteLook(const VehicleLook& look, protocol::VehicleState& state);
VehicleLook ReadLook(const protocol::VehicleState& state);

// The owner's vehicle as it is now.
VehicleLook CaptureLook(const platform::VehicleController& controller);
// Puts `look` on a copy moving at `forwardSpeed` (m/s along its nose, negative
// reversing): the steerable wheels turn, the rev model rolls the wheels, lights and
// smoke follow the flags.
void ShowLook(const VehicleLook& look, float forwardSpeed, platform::VehicleController& copy);

}  // namespace gravelon
