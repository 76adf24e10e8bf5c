#pragma once
// Where the networking client's connection stands, as the lobby's indicators read it.
#include <string_view>

namespace gravelon {

enum class ClientState {
  PeerCreated,    // initial: never connected in this session
  Connecting,     // fetching the ticket, then the transport handshake and the hello
  Connected,      // welcomed by the room service, ready for the lobby and rooms
  Disconnecting,  // a disconnection was asked for and is under way
  Disconnected,
  // The link was lost in a room: a new one is being made to take the seat back. Not
  // connected (nothing is sent), yet the room is kept until the seat is back or lost.
  Reconnecting,
};

std::string_view ClientStateName(ClientState state);

}  // namespace gravelon
