#pragma once
// The room service's ticket check inside gravelond: the accounts server's signed room
// tickets, verified with its public key alone, each admitted once on this server.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/clock.h"
#include "server/rooms/ticket_check.h"
#include "server/tickets/room_ticket.h"

namespace server::room_host {

class SignedTicketCheck final : public server::rooms::TicketCheck {
 public:
  // Keeps only the public half of `signingKey` (the server's Ed25519 key); `clock` is
  // the one tickets are issued by.
  SignedTicketCheck(EVP_PKEY& signingKey, server::Clock clock);
  ~SignedTicketCheck() override;

  std::optional<server::rooms::TicketClaims> Check(std::string_view ticket,
                                                   std::string* why) override;

 private:
  std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> publicKey_;
  server::Clock clock_;
  server::UsedTicketSet used_;
};

}  // namespace server::room_host
