#pragma once
// The room requests a client has sent that the service has not answered yet. The service
// answers each request to its sender: with what it tells the room (the sender included:
// the room joined, the property changed, the call relayed, ...) or with an OperationFailed
// that names the request. Leaving the lobby and the vehicle state stream get no answer
// and are never awaited. Counted per link: what a link that ended left unanswered is not.
#include <array>
#include <cstdint>

#include "protocol/client_messages.h"
#include "protocol/server_messages.h"

namespace gravelon {

class RoomAnswers {
 public:
  // `request` went out on link number `link`.
  void Sent(const protocol::ClientMessage& request, std::uint64_t link);
  // `message` arrived for the client whose actor in its room is `localActor`.
  void Received(const protocol::ServerMessage& message, std::int32_t localActor);
  bool Awaiting(std::uint64_t link) const;

 private:
  std::uint64_t link_ = 0;
  std::array<int, std::variant_size_v<protocol::ClientMessage> + 1> pending_{};  // by kind
};

}  // namespace gravelon
