#pragma once
// How a room service is set up: where it listens, what it allows, who checks tickets.
#include <cstddef>
#include <cstdint>
#include <string>

#include "protocol/limits.h"
#include "protocol/version.h"
#include "server/rooms/ticket_check.h"

namespace server::rooms {

struct RoomLimits {
  std::size_t maxConnections = 2048;  // ENet peers (ENet allows at most 4095)
  std::size_t maxRooms = 1000;
  // Per connection: messages and bytes, each a bucket that refills at its rate. A
  // connection that empties either is disconnected as a flooder.
  double messagesPerSecond = 120;
  double messageBurst = 240;
  double bytesPerSecond = 1 << 20;
  double byteBurst = 3.0 * protocol::kMaxMessageBytes;
  std::uint32_t peerTimeoutMs = 20000;  // silence after which ENet drops a peer
  // How long a seat whose link fell silent is kept for its player to resume, counted
  // from the start of the silence (the peer timeout is part of it); past it the player
  // leaves the room as at a disconnection.
  std::uint32_t seatGraceMs = 20000;
  std::uint32_t helloTimeoutMs = 10000;  // a connection must say hello within this
  std::uint32_t tickHz = 20;             // vehicle state relay and room list updates
};

struct RoomServiceConfig {
  std::string address = "127.0.0.1";
  std::uint16_t port = protocol::kDefaultRoomPort;  // 0 picks a free port
  RoomLimits limits;
  TicketCheck& tickets;  // must outlive the service
};

}  // namespace server::rooms
