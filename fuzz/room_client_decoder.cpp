// The game client's decoder of what the room service sends, on hostile bytes (a server
// or a path that cannot be trusted): no crash, no throw, no over-allocation, and what it
// accepts round-trips. The client's bounds on vehicle states run on what it accepts.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "protocol/codec.h"
#include "protocol/vehicle_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<protocol::ServerMessage> message =
      protocol::DecodeServerMessage(std::span(data, size));
  if (!message) return 0;
  if (auto* states = std::get_if<protocol::VehicleStates>(&*message))
    for (const protocol::ObjectState& s : states->states) protocol::IsPlausible(s.state);
  const protocol::Bytes again = protocol::Encode(*message);
  std::optional<protocol::ServerMessage> back = protocol::DecodeServerMessage(again);
  if (!back || protocol::Encode(*back) != again) std::abort();
  return 0;
}
