#pragma once
// A client of the room service that speaks the protocol and nothing more: what the
// tests, the benchmarks and the load generator's bots drive. Single-threaded; every
// call pumps the network only for the time it is given.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "protocol/client_messages.h"
#include "protocol/error_codes.h"
#include "protocol/server_messages.h"

namespace server::rooms {

class ProtocolClient {
 public:
  // `timeoutMs`: silence after which this client gives the server up (ENet's timeout).
  explicit ProtocolClient(std::uint32_t timeoutMs = 20000);
  ~ProtocolClient();
  ProtocolClient(const ProtocolClient&) = delete;
  ProtocolClient& operator=(const ProtocolClient&) = delete;

  // Connects and waits up to `waitMs` for the transport's handshake (no hello yet).
  bool Connect(const std::string& address, std::uint16_t port, std::uint32_t waitMs = 2000);
  // Hello with `ticket`, then waits for Welcome; false on a refusal or no answer.
  bool Hello(const std::string& ticket, std::uint32_t waitMs = 2000);
  void Send(const protocol::ClientMessage& message);
  // Bytes as they are, for clients that misbehave.
  void SendRaw(std::span<const std::uint8_t> bytes, bool reliable = true);
  void Disconnect();
  // Drops the connection without a word to the server, as a crashed game would.
  void Vanish();

  // Receives for up to `waitMs` (0: only what has arrived), decoding into the inbox.
  void Pump(std::uint32_t waitMs);
  // Pumps until a message of type T matching `match` is in the inbox, removes and
  // returns it; nullopt after `waitMs`.
  template <class T>
  std::optional<T> WaitFor(std::uint32_t waitMs,
                           const std::function<bool(const T&)>& match = nullptr) {
    std::optional<protocol::ServerMessage> m = WaitForAny(
        [&](const protocol::ServerMessage& s) {
          const T* t = std::get_if<T>(&s);
          return t && (!match || match(*t));
        },
        waitMs);
    if (!m) return std::nullopt;
    return std::get<T>(std::move(*m));
  }
  std::optional<protocol::ServerMessage> WaitForAny(
      const std::function<bool(const protocol::ServerMessage&)>& match, std::uint32_t waitMs);
  // Pumps until the server ends the connection or `waitMs` passes.
  bool WaitForDisconnect(std::uint32_t waitMs);

  bool connected() const { return connected_; }
  // Why the connection ended (kNone while it lasts).
  protocol::DisconnectCause disconnectCause() const { return cause_; }
  std::deque<protocol::ServerMessage>& inbox() { return inbox_; }
  std::uint64_t bytesReceived() const { return bytesReceived_; }
  // Vehicle states this client dropped as implausible, as the game's client would.
  std::uint64_t droppedStates() const { return droppedStates_; }
  // Called for each vehicle state bundle as it arrives, instead of queueing it.
  std::function<void(const protocol::VehicleStates&)> onVehicleStates;

 private:
  void Receive(std::span<const std::uint8_t> bytes);

  void* host_ = nullptr;
  void* peer_ = nullptr;
  std::uint32_t timeoutMs_;
  bool connected_ = false;
  protocol::DisconnectCause cause_ = protocol::DisconnectCause::kNone;
  std::deque<protocol::ServerMessage> inbox_;
  std::uint64_t bytesReceived_ = 0;
  std::uint64_t droppedStates_ = 0;
};

}  // namespace server::rooms
