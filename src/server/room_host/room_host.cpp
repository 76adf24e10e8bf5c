/*
 * Builds the ticket check, then the room service that uses it, and binds the port on the caller's
 * thread, so a bind failure comes back as a null result. The service's own thread starts after
 * that and runs until Stop requests its end and joins it.
 */
#include "server/room_host/room_host.h"

namespace server::room_host {

std::unique_ptr<RoomHost> RoomHost::Start(const std::string& address,
                                          const server::RoomSettings& settings,
                                          EVP_PKEY& signingKey, server::Clock clock,
                                          std::string* why) {
  std::unique_ptr<RoomHost> host(
      new RoomHost(std::make_unique<SignedTicketCheck>(signingKey, std::move(clock))));
  server::rooms::RoomLimits limits;
  limits.maxConnections = static_cast<std::size_t>(settings.maxConnections);
  limits.maxRooms = static_cast<std::size_t>(settings.maxRooms);
  limits.peerTimeoutMs = static_cast<std::uint32_t>(settings.peerTimeoutMs);
  limits.helloTimeoutMs = static_cast<std::uint32_t>(settings.helloTimeoutMs);
  limits.seatGraceMs = static_cast<std::uint32_t>(settings.seatGraceMs);
  host->service_ = std::make_unique<server::rooms::RoomService>(
      server::rooms::RoomServiceConfig{.address = address,
                                       .port = static_cast<std::uint16_t>(settings.port),
                                       .limits = limits,
                                       .tickets = *host->tickets_});
  if (!host->service_->Start(why)) return nullptr;
  // The thread uses a plain pointer to the service. It stays valid because the destructor joins
  // the thread before any member is destroyed.
  host->thread_ = std::jthread(
      [service = host->service_.get()](std::stop_token stop) { service->Run(std::move(stop)); });
  return host;
}

RoomHost::RoomHost(std::unique_ptr<SignedTicketCheck> tickets) : tickets_(std::move(tickets)) {}

RoomHost::~RoomHost() { Stop(); }

void RoomHost::Stop() {
  // Not joinable when Start gave up before making the thread, or after an earlier Stop, so calling
  // this again, or destroying the host afterwards, does nothing.
  if (thread_.joinable()) {
    thread_.request_stop();
    thread_.join();
  }
}

}  // namespace server::room_host
