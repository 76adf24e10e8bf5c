#include "online/enet/enet_transport.h"

#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/log.h"
#include "engine/real_time_waits.h"

namespace gravelon {
namespace {

// The two channels the room service opens (reliable state, unreliable vehicle state).
constexpr std::size_t kChannels = 2;
// The largest message the room service sends: a whole decal and the rest of its update.
constexpr std::size_t kMaxPacketBytes = (std::size_t{4} << 20) + (std::size_t{64} << 10);

void InitializeEnetOnce() {
  static const bool initialized = [] {
    if (enet_initialize() != 0) engine::log::Error("ENet could not start");
    return true;
  }();
  (void)initialized;
}

class EnetTransport : public NetTransport {
 public:
  EnetTransport() { InitializeEnetOnce(); }
  ~EnetTransport() override {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    // A goodbye asked for just before the end still reaches the server, which would
    // otherwise wait for the link to time out.
    if (peer_ && disconnectAsked_ && !disconnectSent_)
      enet_peer_disconnect_now(peer_, disconnectData_);
    if (host_) enet_host_destroy(host_);
  }

  bool Connect(const std::string& host, std::uint16_t port, std::uint32_t timeoutMs,
               TransportHandlers handlers) override {
    if (host_) return false;
    ENetAddress address{};
    if (enet_address_set_host(&address, host.c_str()) != 0) return false;
    address.port = port;
    host_ = enet_host_create(nullptr, 1, kChannels, 0, 0);
    if (!host_) return false;
    host_->maximumPacketSize = kMaxPacketBytes;
    peer_ = enet_host_connect(host_, &address, kChannels, 0);
    if (!peer_) return false;
    enet_peer_timeout(peer_, 0, timeoutMs, timeoutMs);
    timeoutMs_ = timeoutMs;
    handlers_ = std::move(handlers);
    thread_ = std::thread([this] { Run(); });
    return true;
  }

  void Send(std::vector<std::uint8_t> bytes, std::uint8_t channel, bool reliable) override {
    std::lock_guard lock(mutex_);
    outbox_.push_back({std::move(bytes), channel, reliable});
  }

  void Disconnect(std::uint32_t data) override {
    std::lock_guard lock(mutex_);
    disconnectData_ = data;
    disconnectAsked_ = true;
  }

  std::uint32_t RoundTripMs() const override { return roundTripMs_; }
  void SetLinkCut(bool cut) override {
    cut_ = cut;
    // The game waits in real time on a cut link, and for the link's timeout once the cut
    // ends: only ENet's timeouts end a cut link, and what either end sent meanwhile comes
    // on ENet's resend schedule within that time, or never.
    std::lock_guard lock(mutex_);
    if (cut) {
      cutWait_.emplace();
      healedAt_.reset();
    } else if (cutWait_) {
      healedAt_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_);
    }
  }

 private:
  struct Outgoing {
    std::vector<std::uint8_t> bytes;
    std::uint8_t channel;
    bool reliable;
  };

  void Run() {
    bool ended = false;
    while (!stop_ && !ended) {
      ApplyCut();
      SendQueued();
      ENetEvent event;
      int result = enet_host_service(host_, &event, 5);
      while (result > 0 && !ended) {
        ended = Handle(event);
        if (!ended) result = enet_host_check_events(host_, &event);
      }
      if (peer_) roundTripMs_ = peer_->roundTripTime;
      EndHealedCut();
    }
  }

  void EndHealedCut() {
    std::lock_guard lock(mutex_);
    if (healedAt_ && std::chrono::steady_clock::now() >= *healedAt_) {
      cutWait_.reset();
      healedAt_.reset();
    }
  }

  // A dead link as the network makes one: ENet runs on (it resends, and gives up at its
  // timeout), but what it sends goes to a port nobody serves and what arrives is thrown
  // away unread.
  void ApplyCut() {
    const bool cut = cut_;
    if (cut == appliedCut_ || !peer_) return;
    appliedCut_ = cut;
    if (cut) {
      liveAddress_ = peer_->address;
      peer_->address.port = kNowherePort;
      host_->intercept = [](ENetHost*, ENetEvent*) { return 1; };
    } else {
      peer_->address = liveAddress_;
      host_->intercept = nullptr;
    }
  }

  void SendQueued() {
    std::deque<Outgoing> sending;
    bool disconnect = false;
    std::uint32_t data = 0;
    {
      std::lock_guard lock(mutex_);
      sending.swap(outbox_);
      disconnect = disconnectAsked_ && !disconnectSent_;
      data = disconnectData_;
    }
    if (!peer_) return;
    for (auto& out : sending) {
      ENetPacket* packet = enet_packet_create(
          out.bytes.data(), out.bytes.size(),
          out.reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT);
      if (enet_peer_send(peer_, out.channel, packet) != 0) enet_packet_destroy(packet);
    }
    if (disconnect) {
      disconnectSent_ = true;
      enet_peer_disconnect_later(peer_, data);
    }
  }

  // True when the link has ended.
  bool Handle(ENetEvent& event) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        if (handlers_.connected) handlers_.connected();
        return false;
      case ENET_EVENT_TYPE_RECEIVE: {
        std::vector<std::uint8_t> bytes(event.packet->data,
                                        event.packet->data + event.packet->dataLength);
        enet_packet_destroy(event.packet);
        if (handlers_.received) handlers_.received(std::move(bytes));
        return false;
      }
      case ENET_EVENT_TYPE_DISCONNECT:
        peer_ = nullptr;
        if (handlers_.disconnected) handlers_.disconnected(event.data);
        return true;
      case ENET_EVENT_TYPE_NONE: return false;
    }
    return false;
  }

  // The discard port: datagrams sent there on loopback are lost.
  static constexpr enet_uint16 kNowherePort = 9;

  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  bool appliedCut_ = false;  // network thread only
  ENetAddress liveAddress_{};
  TransportHandlers handlers_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> cut_{false};
  std::atomic<std::uint32_t> roundTripMs_{0};
  std::mutex mutex_;
  std::deque<Outgoing> outbox_;
  std::uint32_t disconnectData_ = 0;
  bool disconnectAsked_ = false;
  std::atomic<std::uint32_t> timeoutMs_{0};
  std::optional<engine::RealTimeWait> cutWait_;                    // under mutex_
  std::optional<std::chrono::steady_clock::time_point> healedAt_;  // under mutex_
  bool disconnectSent_ = false;                                    // network thread only
};

}  // namespace

std::unique_ptr<NetTransport> CreateEnetTransport() { return std::make_unique<EnetTransport>(); }

}  // namespace gravelon
