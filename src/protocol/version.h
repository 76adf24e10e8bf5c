#pragma once
// What a client and the room service must agree on before anything else.
#include <cstdint>

namespace protocol {

// Raised whenever a message's fields change meaning; a hello with another version is
// refused. Adding a new kind at the end needs no new version.
inline constexpr std::uint32_t kProtocolVersion = 1;

// The room service's UDP port unless configured otherwise.
inline constexpr std::uint16_t kDefaultRoomPort = 47111;

// ENet channels: room state, properties and calls travel reliable and ordered; vehicle
// state travels unreliable and sequenced (a late state is worth nothing).
inline constexpr std::uint8_t kReliableChannel = 0;
inline constexpr std::uint8_t kVehicleStateChannel = 1;
inline constexpr std::uint8_t kChannelCount = 2;

}  // namespace protocol
