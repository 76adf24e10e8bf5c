#pragma once
// Messages to bytes and back (msgpack). Every message is an array: its kind, then its
// fields in order. The decoders take outside input: they bound every container and
// string before allocating (msgpack's unpack limits), check every type, and never throw.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "protocol/client_messages.h"
#include "protocol/server_messages.h"

namespace protocol {

using Bytes = std::vector<std::uint8_t>;

Bytes Encode(const ClientMessage& message);
Bytes Encode(const ServerMessage& message);

// The server's decoder of what clients send. nullopt for anything malformed, of an
// unknown kind or larger than kMaxMessageBytes; `why` (if given) says what was wrong.
std::optional<ClientMessage> DecodeClientMessage(std::span<const std::uint8_t> bytes,
                                                 std::string* why = nullptr);
// The client's decoder of what the server sends, with the same guarantees.
std::optional<ServerMessage> DecodeServerMessage(std::span<const std::uint8_t> bytes,
                                                 std::string* why = nullptr);

// The wire number of a message kind: its position in the variant, from 1.
inline std::uint32_t KindOf(const ClientMessage& m) {
  return static_cast<std::uint32_t>(m.index()) + 1;
}
inline std::uint32_t KindOf(const ServerMessage& m) {
  return static_cast<std::uint32_t>(m.index()) + 1;
}
template <class T, class Variant, std::size_t I = 0>
constexpr std::uint32_t KindNumber() {
  if constexpr (std::is_same_v<T, std::variant_alternative_t<I, Variant>>)
    return I + 1;
  else
    return KindNumber<T, Variant, I + 1>();
}
template <class T>
constexpr std::uint32_t ClientKind() {
  return KindNumber<T, ClientMessage>();
}
template <class T>
constexpr std::uint32_t ServerKind() {
  return KindNumber<T, ServerMessage>();
}

// Kinds are wire numbers: these pin the first and the last of each side so that an
// insertion in the middle, which would renumber everything after it, fails to compile.
static_assert(ClientKind<Hello>() == 1 && ClientKind<Ping>() == 15);
static_assert(ServerKind<Welcome>() == 1 && ServerKind<LeftRoom>() == 19);

}  // namespace protocol
