/*
 * Takes the host from the region's URL, or from the accounts URL when the region has none, and
 * pairs it with a port.
 */
#include "online/room_endpoint.h"

#include "account/account_server.h"
#include "protocol/version.h"

namespace gravelon {

std::string HostOfUrl(const std::string& url) {
  const auto scheme = url.find("://");
  const std::size_t start = scheme == std::string::npos ? 0 : scheme + 3;
  // An IPv6 literal has colons of its own, so its host ends at the closing bracket; without one
  // the result is empty.
  if (start < url.size() && url[start] == '[') {
    const auto close = url.find(']', start);
    return close == std::string::npos ? std::string() : url.substr(start + 1, close - start - 1);
  }
  const auto end = url.find_first_of(":/?#", start);
  return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

RoomEndpoint RoomEndpointFor(const std::string& regionCode, int ticketRoomPort) {
  const std::string accounts = AccountServer::ClientUrl();
  std::string url = AccountServer::UrlForRegion(regionCode);
  // The ticket's port belongs to the server that issued it.
  const bool sameServer = url.empty() || url == accounts;
  if (url.empty()) url = accounts;
  // The range check also makes the cast to 16 bits lossless; otherwise the default port is used.
  const bool portStated = sameServer && ticketRoomPort > 0 && ticketRoomPort < 65536;
  return RoomEndpoint{
      .host = HostOfUrl(url),
      .port = portStated ? static_cast<std::uint16_t>(ticketRoomPort) : protocol::kDefaultRoomPort};
}

}  // namespace gravelon
