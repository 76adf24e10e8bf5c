#pragma once
// gravelond's room service: a RoomService on its own thread, admitting the tickets this
// server signs. Stopped (every client told the server is going away) by Stop() or the
// destructor.
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "server/clock.h"
#include "server/config/server_config.h"
#include "server/room_host/signed_ticket_check.h"
#include "server/rooms/room_service.h"

namespace server::room_host {

class RoomHost {
 public:
  // Binds `address` (the accounts server's listen address) and settings.port (UDP; 0
  // picks a free port) and starts the thread. nullptr, with `why`, when it cannot bind.
  // `signingKey` is read here only.
  static std::unique_ptr<RoomHost> Start(const std::string& address,
                                         const server::RoomSettings& settings, EVP_PKEY& signingKey,
                                         server::Clock clock, std::string* why);
  ~RoomHost();

  std::uint16_t port() const { return service_->port(); }
  std::size_t connectionCount() const { return service_->connectionCount(); }
  void Stop();

 private:
  explicit RoomHost(std::unique_ptr<SignedTicketCheck> tickets);
  std::unique_ptr<SignedTicketCheck> tickets_;  // outlives the service
  std::unique_ptr<server::rooms::RoomService> service_;
  std::jthread thread_;
};

}  // namespace server::room_host
