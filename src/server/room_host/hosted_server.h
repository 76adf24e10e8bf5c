#pragma once
// gravelond as the program runs it: the accounts server and, unless the settings turn it
// off, the room service admitting the tickets the accounts server signs.
#include <memory>

#include "server/gravelond.h"
#include "server/result.h"
#include "server/room_host/room_host.h"

namespace server::room_host {

struct HostedServer {
  std::unique_ptr<server::Gravelond> accounts;
  // Null when config.rooms.enabled is false. Declared last so that it stops first: its
  // ticket check holds the accounts server's key.
  std::unique_ptr<RoomHost> rooms;

  void Stop();
};

// Both listening when it returns; when the room port cannot be bound, the accounts server
// is stopped again and the error says why.
server::Result<HostedServer> StartHostedServer(server::ServerOptions options);

}  // namespace server::room_host
