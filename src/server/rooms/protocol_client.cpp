/*
 * Wraps an ENet host with a single peer. Pump is where network events are handled: it updates the
 * connection state and passes packets to Receive, which queues decoded messages in the inbox or
 * hands vehicle states to the callback. The waiting methods loop over Pump in slices of a few
 * milliseconds until their condition or deadline is met, so nothing arrives unless the owner keeps
 * calling in. Connect has to succeed before a send has any effect.
 */
#include "server/rooms/protocol_client.h"

#include <enet/enet.h>

#include <algorithm>

#include "protocol/codec.h"
#include "protocol/limits.h"
#include "protocol/vehicle_state.h"
#include "protocol/version.h"
#include "server/rooms/enet_init.h"

namespace server::rooms {

using namespace protocol;
using Clock = std::chrono::steady_clock;

namespace {
ENetHost* HostOf(void* h) { return static_cast<ENetHost*>(h); }
ENetPeer* PeerOf(void* p) { return static_cast<ENetPeer*>(p); }

// Clamped at 0 because a negative count would wrap when made unsigned: -1 would become a wait of
// about 49 days.
std::uint32_t MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return static_cast<std::uint32_t>(std::max<std::int64_t>(0, left.count()));
}
}  // namespace

ProtocolClient::ProtocolClient(std::uint32_t timeoutMs) : timeoutMs_(timeoutMs) {
  EnsureEnetInitialized();
  // The null address makes a host that accepts no incoming connections; the last two zeros leave
  // bandwidth unlimited.
  host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
  // Works in both directions: ENet also refuses to send a packet above this size.
  if (host_) HostOf(host_)->maximumPacketSize = kMaxMessageBytes;
}

ProtocolClient::~ProtocolClient() {
  if (peer_ && connected_) {
    // Sends the notice at once, since no later pump would carry a queued one.
    enet_peer_disconnect_now(PeerOf(peer_), static_cast<enet_uint32>(DisconnectCause::kClientLeft));
  }
  if (host_) enet_host_destroy(HostOf(host_));
}

bool ProtocolClient::Connect(const std::string& address, std::uint16_t port, std::uint32_t waitMs) {
  if (!host_) return false;
  ENetAddress to{};
  if (enet_address_set_host_ip(&to, address.c_str()) != 0) return false;
  to.port = port;
  // Cleared so that the cause of an earlier connection does not end the wait below at once.
  cause_ = DisconnectCause::kNone;
  peer_ = enet_host_connect(HostOf(host_), &to, kChannelCount, 0);
  if (!peer_) return false;
  // With minimum and maximum equal, time alone decides: the link ends once reliable data has gone
  // unacknowledged for about timeoutMs_, whatever the retry limit (0 selects ENet's default).
  enet_peer_timeout(PeerOf(peer_), 0, timeoutMs_, timeoutMs_);
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
  while (!connected_ && Clock::now() < deadline && cause_ == DisconnectCause::kNone)
    Pump(std::min<std::uint32_t>(10, MillisecondsLeft(deadline)));
  if (!connected_) {
    enet_peer_reset(PeerOf(peer_));
    peer_ = nullptr;
  }
  return connected_;
}

bool ProtocolClient::Hello(const std::string& ticket, std::uint32_t waitMs) {
  Send(protocol::Hello{.protocolVersion = kProtocolVersion, .ticket = ticket});
  // Accepting either answer lets a refusal return straight away instead of using up waitMs.
  std::optional<ServerMessage> answer = WaitForAny(
      [](const ServerMessage& m) {
        return std::holds_alternative<Welcome>(m) || std::holds_alternative<HelloRefused>(m);
      },
      waitMs);
  if (!answer) return false;
  if (std::holds_alternative<HelloRefused>(*answer)) {
    inbox_.push_front(std::move(*answer));  // left for the caller to read
    return false;
  }
  return true;
}

void ProtocolClient::Send(const ClientMessage& message) {
  if (!connected_) return;
  const Bytes bytes = Encode(message);
  // A lost vehicle state is soon replaced by the next, so states go unreliably on their own
  // channel and never hold up the reliable one. The fragment flag keeps a state unreliable even
  // when it must be split, where ENet would otherwise send the pieces reliably.
  const bool state = std::holds_alternative<SendVehicleState>(message);
  ENetPacket* packet =
      enet_packet_create(bytes.data(), bytes.size(),
                         state ? ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT : ENET_PACKET_FLAG_RELIABLE);
  // ENet takes ownership of the packet only when the send succeeds; on failure it has to be
  // destroyed here or it leaks.
  if (enet_peer_send(PeerOf(peer_), state ? kVehicleStateChannel : kReliableChannel, packet) != 0)
    enet_packet_destroy(packet);
  // Sent now, not at the next pump: a test or bot may wait on another client next.
  enet_host_flush(HostOf(host_));
}

void ProtocolClient::SendRaw(std::span<const std::uint8_t> bytes, bool reliable) {
  if (!connected_) return;
  ENetPacket* packet =
      enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  if (enet_peer_send(PeerOf(peer_), reliable ? kReliableChannel : kVehicleStateChannel, packet) !=
      0)
    enet_packet_destroy(packet);
  enet_host_flush(HostOf(host_));
}

void ProtocolClient::Disconnect() {
  if (!connected_) return;
  enet_peer_disconnect(PeerOf(peer_), static_cast<enet_uint32>(DisconnectCause::kClientLeft));
  WaitForDisconnect(1000);
  // Still connected means the server did not acknowledge within the second, so the peer is dropped
  // locally and the cause recorded by hand.
  if (connected_) {
    enet_peer_reset(PeerOf(peer_));
    connected_ = false;
    cause_ = DisconnectCause::kClientLeft;
  }
}

void ProtocolClient::Vanish() {
  // Destroying the host resets its peer without sending anything.
  if (host_) enet_host_destroy(HostOf(host_));
  // Cleared so that the destructor and later calls skip the destroyed host. Connect then returns
  // false, so a vanished client cannot be used again.
  host_ = nullptr;
  peer_ = nullptr;
  connected_ = false;
}

void ProtocolClient::Receive(std::span<const std::uint8_t> bytes) {
  // Counted before decoding, so messages that cannot be read are included.
  bytesReceived_ += bytes.size();
  std::optional<ServerMessage> message = DecodeServerMessage(bytes);
  if (!message) return;  // a client keeps going on a message it cannot read
  if (auto* states = std::get_if<VehicleStates>(&*message)) {
    const auto before = states->states.size();
    // Filtered before the callback or the inbox sees the bundle. A bundle left with no states is
    // still delivered.
    std::erase_if(states->states, [](const ObjectState& s) { return !IsPlausible(s.state); });
    droppedStates_ += before - states->states.size();
    if (onVehicleStates) return onVehicleStates(*states);
  }
  inbox_.push_back(std::move(*message));
}

void ProtocolClient::Pump(std::uint32_t waitMs) {
  if (!host_) return;
  ENetEvent event;
  // Only this call may wait, for the first event; the loop then takes events ENet has already
  // queued, without reading the socket again.
  int result = enet_host_service(HostOf(host_), &event, waitMs);
  // Bounded: what arrived in one go, without waiting again.
  for (int handled = 0; result > 0 && handled < 10000; ++handled) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: connected_ = true; break;
      case ENET_EVENT_TYPE_DISCONNECT:
        connected_ = false;
        // A timeout carries no data from the other end.
        cause_ = event.data == 0 ? DisconnectCause::kTimeout : DisconnectCauseFromWire(event.data);
        // ENet has already reset the peer by the time it reports this, so the old pointer must not
        // be used for the ended connection.
        peer_ = nullptr;
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        Receive(std::span(event.packet->data, event.packet->dataLength));
        // A received packet belongs to the receiver. Its bytes are gone after this, so Receive has
        // to finish with them before returning.
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_NONE: break;
    }
    result = enet_host_check_events(HostOf(host_), &event);
  }
  enet_host_flush(HostOf(host_));
}

std::optional<ServerMessage> ProtocolClient::WaitForAny(
    const std::function<bool(const ServerMessage&)>& match, std::uint32_t waitMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
  // Kept across pumps so each message is tested once: after three misses, the search resumes at
  // index 3 when more arrive. This relies on Receive adding at the back.
  std::size_t searched = 0;
  while (true) {
    for (; searched < inbox_.size(); ++searched) {
      if (!match(inbox_[searched])) continue;
      ServerMessage found = std::move(inbox_[searched]);
      inbox_.erase(inbox_.begin() + static_cast<std::ptrdiff_t>(searched));
      return found;
    }
    // Tested after the search, so a wait of 0 still finds a queued message and whatever the last
    // pump brought is looked at.
    if (Clock::now() >= deadline) return std::nullopt;
    Pump(std::min<std::uint32_t>(5, MillisecondsLeft(deadline)));
  }
}

bool ProtocolClient::WaitForDisconnect(std::uint32_t waitMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
  // Messages that arrive meanwhile are still queued for the caller to read afterwards.
  while (connected_ && Clock::now() < deadline)
    Pump(std::min<std::uint32_t>(5, MillisecondsLeft(deadline)));
  return !connected_;
}

}  // namespace server::rooms
