#pragma once
// Loopback ports for the tests of the games' shared accounts port: a socket that holds
// one (a stream socket listening without ever answering, or a bound UDP socket), a port
// nothing listens on, and what answers on one.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace gravelon::testing {

class LoopbackSocket {
 public:
  // `type` SOCK_STREAM or SOCK_DGRAM; `port` 0 lets the system choose.
  LoopbackSocket(int type, int port, bool listen = false) {
    fd_ = ::socket(AF_INET, type, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    socklen_t length = sizeof address;
    bound_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    if (listen) ::listen(fd_, 16);
  }
  ~LoopbackSocket() { Close(); }
  LoopbackSocket(const LoopbackSocket&) = delete;
  LoopbackSocket& operator=(const LoopbackSocket&) = delete;

  bool bound() const { return bound_; }
  int port() const { return port_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
  bool bound_ = false;
};

// A TCP port nothing listens on right now.
inline int FreePort() { return LoopbackSocket(SOCK_STREAM, 0).port(); }

// What answers /v1/health on `port`: the service's name, or empty.
inline std::string ServiceAt(int port) {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(1);
  auto reply = client.Get("/v1/health");
  if (!reply || reply->status != 200) return {};
  return nlohmann::json::parse(reply->body, nullptr, false).value("service", "");
}

}  // namespace gravelon::testing
