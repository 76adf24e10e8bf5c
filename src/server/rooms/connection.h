#pragma once
// One client connection as the room service sees it, from connect to disconnect.
#include <cstdint>
#include <string>

#include "protocol/property_value.h"
#include "server/limits/token_bucket.h"

namespace server::rooms {

class Room;

// Chat lines: a few at once, then one a second; the excess is refused, not relayed.
inline constexpr BucketSettings kChatLines{.ratePerSecond = 1, .burst = 5};

enum class ConnectionStage {
  kAwaitingHello,  // nothing but a hello is read
  kReady,          // checked: may use the lobby and rooms
  kClosing,        // disconnect sent; whatever it still sends is dropped
  // The link was lost without a leave: no peer, the seat kept for the grace, waiting
  // for a resume. Nothing is sent to it.
  kHeld,
};

struct Connection {
  std::uint32_t id = 0;
  void* peer = nullptr;  // the transport's handle, owned by the transport
  ConnectionStage stage = ConnectionStage::kAwaitingHello;
  double connectedAt = 0;  // seconds on the service's clock
  double heldSince = 0;    // kHeld: when the link was lost
  std::string playerId;
  std::string nickname;
  // Handed out in the Welcome; takes this connection's seat back over a new link.
  std::string resumeToken;
  // The player's custom properties; kept across rooms, published in every room joined.
  protocol::PropertyTable properties;
  bool inLobby = false;
  Room* room = nullptr;
  std::int32_t actor = 0;  // number in `room`
  // Times in milliseconds on the service's clock.
  TokenBucket messages;
  TokenBucket bytes;
  TokenBucket chat;  // kChatLines
};

}  // namespace server::rooms
