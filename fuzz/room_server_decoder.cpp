// The room service's decoder of client messages, on hostile bytes: it must never crash,
// over-allocate or throw, and whatever it accepts must encode and decode to the same.
// The property rules run on what it accepts, as the server runs them.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "protocol/codec.h"
#include "protocol/property_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<protocol::ClientMessage> message =
      protocol::DecodeClientMessage(std::span(data, size));
  if (!message) return 0;
  if (auto* update = std::get_if<protocol::SetPlayerProperties>(&*message))
    protocol::CheckPlayerProperties(update->properties, nullptr);
  if (auto* create = std::get_if<protocol::CreateRoom>(&*message)) {
    protocol::CheckRoomProperties(create->properties, nullptr);
    protocol::IsValidRoomName(create->name);
  }
  const protocol::Bytes again = protocol::Encode(*message);
  std::optional<protocol::ClientMessage> back = protocol::DecodeClientMessage(again);
  if (!back || protocol::Encode(*back) != again) std::abort();
  return 0;
}
