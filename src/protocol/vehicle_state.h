#pragma once
// One vehicle's state as its owner sends it 20 times a second.
#include <cstdint>

#include "protocol/property_value.h"

namespace protocol {

struct VehicleState {
  Vec3 position;         // metres from the city's origin
  Quat rotation;         // unit quaternion
  Vec3 velocity;         // metres per second
  Vec3 angularVelocity;  // radians per second
  float steer = 0;       // -1..1
  float throttle = 0;    // -1..1
  std::int32_t trick = 0;
  std::uint32_t flags = 0;     // lights, brake, horn: the client's bits
  std::uint32_t senderMs = 0;  // the owner's clock, for interpolation
  bool operator==(const VehicleState&) const = default;
};

// False for a state no vehicle can be in: non-finite numbers, a place far outside the
// city, a speed no vehicle reaches, a trick outside 0..kMaxTrickIndex. The server drops
// such states and so does the receiving client.
bool IsPlausible(const VehicleState& state);
// The same bounds for where a vehicle is placed when it is created.
bool IsPlausiblePlacement(const Vec3& position, const Quat& rotation);

}  // namespace protocol
