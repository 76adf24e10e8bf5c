/*
 * Maps disconnect causes to fixed names, and the raw number from a disconnect back to a cause.
 */
#include "protocol/error_codes.h"

namespace protocol {

std::string_view DisconnectCauseName(DisconnectCause cause) {
  switch (cause) {
    case DisconnectCause::kNone: return "None";
    case DisconnectCause::kServerShutdown: return "ServerShutdown";
    case DisconnectCause::kAuthenticationFailed: return "AuthenticationFailed";
    case DisconnectCause::kProtocolMismatch: return "ProtocolMismatch";
    case DisconnectCause::kMalformedMessage: return "MalformedMessage";
    case DisconnectCause::kFlooding: return "Flooding";
    case DisconnectCause::kHelloTimeout: return "HelloTimeout";
    case DisconnectCause::kServerFull: return "ServerFull";
    case DisconnectCause::kClientLeft: return "ClientLeft";
    case DisconnectCause::kTimeout: return "Timeout";
    case DisconnectCause::kSeatLost: return "SeatLost";
  }
  // Reached only by a value outside the enum; having no default lets compilers warn about an
  // unhandled cause.
  return "Unknown";
}

DisconnectCause DisconnectCauseFromWire(std::uint32_t data) {
  // Causes run from 0 to 10 without gaps, so one comparison is enough: 11 becomes kNone. A cause
  // added after kSeatLost needs this bound moved.
  if (data > static_cast<std::uint32_t>(DisconnectCause::kSeatLost)) return DisconnectCause::kNone;
  return static_cast<DisconnectCause>(data);
}

}  // namespace protocol
