#pragma once
// Room tickets for tests: "ticket:<player id>:<nickname>", each accepted once, as the
// accounts server's signed tickets are. Anything else is refused with a message.
#include <mutex>
#include <set>
#include <string>

#include "server/rooms/ticket_check.h"

namespace rooms_test {

class FakeTickets : public server::rooms::TicketCheck {
 public:
  std::optional<server::rooms::TicketClaims> Check(std::string_view ticket,
                                                   std::string* why) override {
    std::lock_guard lock(mutex_);
    constexpr std::string_view kPrefix = "ticket:";
    const auto colon = ticket.find(':', kPrefix.size());
    if (ticket.substr(0, kPrefix.size()) != kPrefix || colon == std::string_view::npos) {
      *why = "room ticket is not valid";
      return std::nullopt;
    }
    if (!used_.insert(std::string(ticket)).second) {
      *why = "room ticket was already used";
      return std::nullopt;
    }
    return server::rooms::TicketClaims{
        .playerId = std::string(ticket.substr(kPrefix.size(), colon - kPrefix.size())),
        .nickname = std::string(ticket.substr(colon + 1))};
  }

 private:
  std::mutex mutex_;
  std::set<std::string> used_;
};

}  // namespace rooms_test
