#pragma once
// How the room service learns who a connection is: the hello's room ticket, checked by
// whatever verifier the server program wires in (the accounts server's signed tickets).
#include <optional>
#include <string>
#include <string_view>

namespace server::rooms {

struct TicketClaims {
  std::string playerId;
  std::string nickname;
};

class TicketCheck {
 public:
  virtual ~TicketCheck() = default;
  // The ticket's claims, or nullopt with `why` set to the message the player is shown.
  // Called on the room service's thread; a ticket must be accepted at most once.
  virtual std::optional<TicketClaims> Check(std::string_view ticket, std::string* why) = 0;
};

}  // namespace server::rooms
