#pragma once
// The room service: ENet over UDP, the hello with its ticket check, the lobby, the
// rooms and the 20 Hz vehicle state relay. Single-threaded: every call runs on the
// thread that polls it (the server program's room thread or its poll loop).
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>

#include "server/rooms/room_service_config.h"

namespace server::rooms {

class RoomService {
 public:
  explicit RoomService(RoomServiceConfig config);
  ~RoomService();  // ends every connection as a server shutdown
  RoomService(const RoomService&) = delete;
  RoomService& operator=(const RoomService&) = delete;

  // Binds the configured address and port. False, with `why`, when it cannot.
  bool Start(std::string* why);
  // The bound port (the chosen one when the config said 0); 0 before Start.
  std::uint16_t port() const;
  // A random id of this run, sent to every client in the hello's answer.
  const std::string& instanceId() const;

  // Handles what arrived, waiting at most `timeoutMs` for something, and runs the
  // ticks that are due.
  void Poll(std::uint32_t timeoutMs);
  // Polls until `stop` is requested, then shuts down.
  void Run(std::stop_token stop);
  // Tells every client the server is going away and disconnects it.
  void Shutdown();

  std::size_t connectionCount() const;
  std::size_t roomCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace server::rooms
