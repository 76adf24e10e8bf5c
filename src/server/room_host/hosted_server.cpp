/*
 * Brings the two servers up in dependency order: the accounts server first, since the room service
 * needs its ticket key, then the room service, whose port is reported back to the accounts server.
 * Stopping goes the other way round.
 */
#include "server/room_host/hosted_server.h"

namespace server::room_host {

using server::ErrorCode;
using server::MakeError;

void HostedServer::Stop() {
  if (rooms) rooms->Stop();
  if (accounts) accounts->Stop();
}

server::Result<HostedServer> StartHostedServer(server::ServerOptions options) {
  // Copied out here because options is moved into Gravelond::Start below and must not be read
  // after that.
  const std::string address = options.config.listenAddress;
  const auto roomSettings = options.config.rooms;
  auto clock = options.clock;
  auto accounts = server::Gravelond::Start(std::move(options));
  if (!accounts) return accounts.error();
  HostedServer hosted{.accounts = std::move(accounts.value())};
  if (!roomSettings.enabled) return hosted;
  std::string why;
  hosted.rooms =
      RoomHost::Start(address, roomSettings, hosted.accounts->ticketKey(), std::move(clock), &why);
  if (!hosted.rooms) {
    return MakeError(ErrorCode::kInternal,
                     "room service on UDP port " + std::to_string(roomSettings.port) + ": " + why);
  }
  // Passes on the port actually bound, which differs from the configured one when that is 0.
  hosted.accounts->SetRoomPort(hosted.rooms->port());
  return hosted;
}

}  // namespace server::room_host
