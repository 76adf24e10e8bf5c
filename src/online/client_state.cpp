#include "online/client_state.h"

namespace gravelon {

std::string_view ClientStateName(ClientState state) {
  switch (state) {
    case ClientState::PeerCreated: return "PeerCreated";
    case ClientState::Connecting: return "Connecting";
    case ClientState::Connected: return "Connected";
    case ClientState::Disconnecting: return "Disconnecting";
    case ClientState::Disconnected: return "Disconnected";
    case ClientState::Reconnecting: return "Reconnecting";
  }
  return "Unknown";
}

}  // namespace gravelon
