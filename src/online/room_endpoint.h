#pragma once
// Where the room service of a region is: the host of the region's server URL
// (gravelon.toml's [online.regions], else the accounts server, else the embedded one)
// and the UDP port the accounts server's ticket names, or the default port.
#include <cstdint>
#include <string>

namespace gravelon {

struct RoomEndpoint {
  std::string host;
  std::uint16_t port = 0;
};

// `ticketRoomPort`: the port the accounts server stated with the ticket (0: none).
RoomEndpoint RoomEndpointFor(const std::string& regionCode, int ticketRoomPort);
// "https://host:port/..." → "host" (brackets of an IPv6 literal removed); empty on junk.
std::string HostOfUrl(const std::string& url);

}  // namespace gravelon
