#pragma once
// The codes an operation fails with, and why a connection ends. The room codes are the
// ones the game's lobby maps to its messages.
#include <cstdint>
#include <string_view>

namespace protocol {

namespace error_code {
inline constexpr std::int32_t kWrongPassword = 32767;
inline constexpr std::int32_t kRoomNameTaken = 32766;
inline constexpr std::int32_t kRoomFull = 32765;
inline constexpr std::int32_t kRoomClosed = 32764;
inline constexpr std::int32_t kRoomLimitReached = 32762;
inline constexpr std::int32_t kRoomDoesNotExist = 32758;
inline constexpr std::int32_t kAccountAlreadyInRoom = 32746;
// Refusals of requests inside a room (authority, property rules, bounds).
inline constexpr std::int32_t kNotAllowed = -2;
inline constexpr std::int32_t kInvalidValue = -3;
inline constexpr std::int32_t kNotInRoom = -4;
}  // namespace error_code

// The message of a refused room name; the lobby shows it after "Error: ".
inline constexpr std::string_view kRoomNameRuleMessage = "room name must be 4 to 10 characters";

// What a locked room's "" property reads as outside the server, which alone keeps the
// password and checks it at each join.
inline constexpr std::string_view kLockedRoomMarker = "locked";

// Carried as the ENet disconnect data, so the other end can say why.
enum class DisconnectCause : std::uint32_t {
  kNone = 0,
  kServerShutdown = 1,
  kAuthenticationFailed = 2,
  kProtocolMismatch = 3,
  kMalformedMessage = 4,
  kFlooding = 5,
  kHelloTimeout = 6,
  kServerFull = 7,
  kClientLeft = 8,
  // Seen only by the end that noticed it: the other end stopped answering.
  kTimeout = 9,
  // A resume was refused: no seat is held for that secret and player on this run (the
  // grace ran out, or the server restarted).
  kSeatLost = 10,
};

// A stable name per cause, as the game shows it after "Connection Error: ".
std::string_view DisconnectCauseName(DisconnectCause cause);
DisconnectCause DisconnectCauseFromWire(std::uint32_t data);

}  // namespace protocol
