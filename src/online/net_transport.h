#pragma once
// The datagram link under the networking client: one connection to one room service.
// The backend runs the link on a thread of its own and calls the handlers there; the
// networking client moves what they report to the main thread. Lifetime: the handlers
// are not called once the transport is destroyed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gravelon {

struct TransportHandlers {
  std::function<void()> connected;
  std::function<void(std::vector<std::uint8_t> bytes)> received;
  // `data` is what the other end sent with its disconnect (0: none, a timeout).
  std::function<void(std::uint32_t data)> disconnected;
};

class NetTransport {
 public:
  virtual ~NetTransport() = default;
  // Starts connecting to `host` (an IPv4 address or name) on UDP `port`; false when the
  // attempt cannot even start. `timeoutMs`: silence after which the link is given up.
  virtual bool Connect(const std::string& host, std::uint16_t port, std::uint32_t timeoutMs,
                       TransportHandlers handlers) = 0;
  // Queues `bytes` on `channel`, reliable and ordered or unreliable and sequenced.
  virtual void Send(std::vector<std::uint8_t> bytes, std::uint8_t channel, bool reliable) = 0;
  // Ends the link politely with `data` for the other end; `disconnected` follows.
  virtual void Disconnect(std::uint32_t data) = 0;
  // The smoothed round trip to the other end, in milliseconds (0 before any answer).
  virtual std::uint32_t RoundTripMs() const = 0;
  // A fault a test asks for: while cut, nothing is sent or received, as on a dead link.
  virtual void SetLinkCut(bool cut) = 0;
};

using TransportFactory = std::function<std::unique_ptr<NetTransport>()>;

}  // namespace gravelon
