#pragma once
// Where rooms and the lobby send their messages; the transport implements it. A message
// to many connections is encoded once.
#include <span>

#include "protocol/server_messages.h"

namespace server::rooms {

struct Connection;

enum class Delivery { kReliable, kLatestOnly };

class Outbox {
 public:
  virtual ~Outbox() = default;
  virtual void Send(Connection& to, const protocol::ServerMessage& message) = 0;
  // To every connection of `to` except `except` (may be null).
  virtual void SendToAll(std::span<Connection* const> to, const protocol::ServerMessage& message,
                         const Connection* except = nullptr,
                         Delivery delivery = Delivery::kReliable) = 0;
};

}  // namespace server::rooms
