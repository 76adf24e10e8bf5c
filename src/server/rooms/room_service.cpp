/*
 * Connects ENet to the room logic: events become calls on the RoomDirectory, and the messages it
 * produces come back through Impl, its Outbox, as packets. Poll drives everything: it waits until
 * an event comes or a slot is due, handles events, runs at most one slot and flushes. A
 * connection's stage, from awaiting its hello through ready to held or closing, decides what it
 * may send and receive. A peer's `data` points to its Connection and is cleared when the two part.
 * Impl's state has no lock, so calls must come from one thread at a time.
 */
#include "server/rooms/room_service.h"

#include <enet/enet.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <map>
#include <mutex>
#include <random>

#include "protocol/codec.h"
#include "protocol/error_codes.h"
#include "protocol/limits.h"
#include "server/rooms/connection.h"
#include "server/rooms/enet_init.h"
#include "server/rooms/outbox.h"
#include "server/rooms/resume_token.h"
#include "server/rooms/room_directory.h"

namespace server::rooms {

using namespace protocol;
using Clock = std::chrono::steady_clock;

namespace {

// Bounds one Poll so that ticks stay on time under a flood of events.
constexpr int kMaxEventsPerPoll = 20000;
// A connection told to go is forgotten after this even if its peer never answers.
constexpr double kClosingGraceSeconds = 5.0;

// Drawn once per service object, so a new one gets a new id; every Welcome carries it.
std::string RandomInstanceId() {
  std::random_device device;
  std::uniform_int_distribution<int> hex(0, 15);
  std::string id(16, '0');
  for (char& c : id) c = "0123456789abcdef"[hex(device)];
  return id;
}

// Joins several lambdas into one visitor. Since std::visit needs a match for each alternative, a
// new client message without a handler in Handle does not compile.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

struct RoomService::Impl final : Outbox {
  explicit Impl(RoomServiceConfig c)
      : config(std::move(c)), directory(config.limits), instanceId(RandomInstanceId()) {}

  // Must stay declared before `directory`, which keeps a reference to config.limits for its whole
  // life.
  RoomServiceConfig config;
  RoomDirectory directory;
  std::string instanceId;
  ENetHost* host = nullptr;
  std::uint16_t port = 0;
  Clock::time_point start = Clock::now();
  Clock::time_point nextTick = start;
  // Counts slots, not whole ticks: kRelaySlots of them make one tick.
  std::uint32_t tick = 0;
  std::uint32_t nextConnectionId = 1;
  // Owns the connections, while rooms, the lobby and peers hold plain pointers to them. One that
  // may be in a room or the lobby must go through directory.Disconnected before it is erased, or
  // those pointers would dangle.
  std::map<std::uint32_t, std::unique_ptr<Connection>> connections;

  double Now() const { return std::chrono::duration<double>(Clock::now() - start).count(); }
  std::int64_t NowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  }
  // The length of one slot: at 20 ticks a second and ten slots, 1,000,000 / 200 = 5000
  // microseconds. A rate of 0 counts as 1, which avoids dividing by zero.
  std::chrono::microseconds TickPeriod() const {
    return std::chrono::microseconds(
        1'000'000 / (std::max<std::uint32_t>(1, config.limits.tickHz) * kRelaySlots));
  }

  // Outbox.
  void Send(Connection& to, const ServerMessage& message) override {
    // A held connection has no peer, and a closing one gets nothing more. The rooms can therefore
    // address any member without knowing its stage.
    if (to.stage == ConnectionStage::kClosing || to.stage == ConnectionStage::kHeld) return;
    const Bytes bytes = Encode(message);
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet takes the packet over only when the send succeeds; after a failure it is still ours to
    // free.
    if (enet_peer_send(static_cast<ENetPeer*>(to.peer), kReliableChannel, packet) != 0)
      enet_packet_destroy(packet);
  }
  void SendToAll(std::span<Connection* const> to, const ServerMessage& message,
                 const Connection* except, Delivery delivery) override {
    // Encoded once, and the one packet is shared by all receivers.
    const Bytes bytes = Encode(message);
    const bool latestOnly = delivery == Delivery::kLatestOnly;
    // Without the fragment flag, ENet would send an unreliable packet larger than the MTU as
    // reliable fragments, and a late vehicle state would hold up newer ones.
    ENetPacket* packet = enet_packet_create(
        bytes.data(), bytes.size(),
        latestOnly ? ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT : ENET_PACKET_FLAG_RELIABLE);
    const std::uint8_t channel = latestOnly ? kVehicleStateChannel : kReliableChannel;
    for (Connection* c : to) {
      if (c == except || c->stage == ConnectionStage::kClosing ||
          c->stage == ConnectionStage::kHeld)
        continue;
      // The result is not needed: a peer that cannot take the packet adds no reference, and the
      // count below shows whether any did.
      enet_peer_send(static_cast<ENetPeer*>(c->peer), channel, packet);
    }
    // ENet frees a packet once every peer it was queued on has sent it.
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
  }

  // Ends a connection politely: what is already queued, such as a HelloRefused, is delivered
  // before the disconnect. The entry stays in `connections` until ENet reports the end or
  // ExpireConnections gives up on it.
  void Close(Connection& c, DisconnectCause cause) {
    if (c.stage == ConnectionStage::kClosing) return;
    directory.Disconnected(c, *this);
    c.stage = ConnectionStage::kClosing;
    c.connectedAt = Now();  // from now on: when the closing started
    enet_peer_disconnect_later(static_cast<ENetPeer*>(c.peer), static_cast<enet_uint32>(cause));
  }
  // The peer learns only the cause; the text in `why` goes to the log.
  void Kick(Connection& c, DisconnectCause cause, const std::string& why) {
    spdlog::warn("rooms: disconnecting connection {} ({}): {}", c.id, DisconnectCauseName(cause),
                 why);
    if (c.stage == ConnectionStage::kClosing) return;
    directory.Disconnected(c, *this);
    c.stage = ConnectionStage::kClosing;
    // As in Close, this field now marks the start of the closing, from which ExpireConnections
    // measures the grace.
    c.connectedAt = Now();
    // Not "later": a flooder's queue is not worth delivering.
    enet_peer_disconnect(static_cast<ENetPeer*>(c.peer), static_cast<enet_uint32>(cause));
  }

  void OnConnect(ENetPeer* peer) {
    const std::int64_t nowMs = NowMs();
    auto c = std::make_unique<Connection>(Connection{
        .id = nextConnectionId++,
        .peer = peer,
        .connectedAt = double(nowMs) / 1000.0,
        .messages = TokenBucket(
            {.ratePerSecond = config.limits.messagesPerSecond, .burst = config.limits.messageBurst},
            nowMs),
        .bytes = TokenBucket(
            {.ratePerSecond = config.limits.bytesPerSecond, .burst = config.limits.byteBurst},
            nowMs),
        .chat = TokenBucket(kChatLines, nowMs)});
    // Zero keeps ENet's default retry limit. With equal minimum and maximum, a silent peer is
    // given up after about peerTimeoutMs, the span Hold subtracts.
    enet_peer_timeout(peer, 0, config.limits.peerTimeoutMs, config.limits.peerTimeoutMs);
    // The Connection lives on the heap, so this pointer survives moving its unique_ptr into the
    // map.
    peer->data = c.get();
    connections.emplace(c->id, std::move(c));
  }

  // `data`: what the other end said as it left; 0 when it just fell silent.
  void OnDisconnect(ENetPeer* peer, std::uint32_t data) {
    auto* c = static_cast<Connection*>(peer->data);
    // The peer has no connection any more, so there is nothing to clean up.
    if (!c) return;
    peer->data = nullptr;
    // Only a ready player in a room has a seat to hold. A client that leaves with a code other
    // than 0 gives its seat up at once; one that leaves with 0 cannot be told from a silent one.
    if (data == 0 && c->stage == ConnectionStage::kReady && c->room) return Hold(*c);
    directory.Disconnected(*c, *this);
    connections.erase(c->id);
  }

  // A seated player whose link died without a word keeps its seat, properties and
  // vehicle for the grace; the room hears nothing, and its vehicle sends no states, so
  // the others' copies hold still.
  void Hold(Connection& c) {
    spdlog::info("rooms: connection {} lost its link; its seat is held", c.id);
    directory.LeaveLobby(c);
    c.stage = ConnectionStage::kHeld;
    // ENet reuses peer slots for new links, so keeping the old pointer could reach someone else.
    // `room` stays set, which is what keeps the seat.
    c.peer = nullptr;
    // ENet waited out the silence before telling: the grace counts from its start.
    c.heldSince = Now() - config.limits.peerTimeoutMs / 1000.0;
  }

  // The held (or still silent) connection whose seat `token` names for `playerId`.
  Connection* SeatFor(const Connection& asking, std::string_view token,
                      const std::string& playerId) {
    for (auto& [id, other] : connections) {
      Connection& c = *other;
      if (&c == &asking || !c.room) continue;
      // A ready seat counts too, because the player may notice the broken link and return before
      // ENet's timeout here.
      if (c.stage != ConnectionStage::kHeld && c.stage != ConnectionStage::kReady) continue;
      // The token alone is not enough: it must come with a ticket of the seat's player.
      if (SameResumeToken(c.resumeToken, token) && c.playerId == playerId) return &c;
    }
    return nullptr;
  }

  // `fresh` takes `seat`'s place: the seat's connection gets the new link and `fresh`
  // is forgotten. An old link this side still thought alive is dropped without a word.
  void Resume(Connection& fresh, Connection& seat) {
    // Read now, because `fresh` is destroyed before this function ends.
    auto* peer = static_cast<ENetPeer*>(fresh.peer);
    if (seat.stage == ConnectionStage::kReady) {
      auto* old = static_cast<ENetPeer*>(seat.peer);
      // Cleared before the reset so that the old slot no longer leads to the seat. The reset
      // raises no disconnect event, so OnDisconnect cannot hold or remove the seat just resumed.
      old->data = nullptr;
      enet_peer_reset(old);
    }
    seat.peer = peer;
    peer->data = &seat;
    seat.stage = ConnectionStage::kReady;
    // Each token works for one return: the old one stops matching here and the Welcome carries its
    // successor.
    seat.resumeToken = NewResumeToken();
    spdlog::info("rooms: connection {} resumed its seat over connection {}", seat.id, fresh.id);
    // The directory need not be told, since a connection still at its hello is in no room or
    // lobby.
    connections.erase(fresh.id);  // `fresh` is gone from here on
    Send(seat, Welcome{.instanceId = instanceId,
                       .playerId = seat.playerId,
                       .nickname = seat.nickname,
                       .resumeToken = seat.resumeToken,
                       .resumed = true});
    // Sent after the Welcome to catch up on what was missed. SeatFor returned a connection with a
    // room, so the pointer is set.
    seat.room->SendSnapshot(seat, false, *this);
  }

  void OnReceive(ENetPeer* peer, const ENetPacket& packet) {
    auto* c = static_cast<Connection*>(peer->data);
    if (!c || c->stage == ConnectionStage::kClosing) return;
    const std::int64_t nowMs = NowMs();
    // The rates are checked before decoding, so excess traffic costs no parsing. A message refused
    // by the count is not charged to the byte budget.
    if (c->messages.Take(nowMs) != 0 ||
        c->bytes.Take(nowMs, static_cast<double>(packet.dataLength)) != 0)
      return Kick(*c, DisconnectCause::kFlooding, "over its message or byte rate");
    std::string why;
    std::optional<ClientMessage> message =
        DecodeClientMessage(std::span(packet.data, packet.dataLength), &why);
    if (!message) return Kick(*c, DisconnectCause::kMalformedMessage, why);
    const bool hello = std::holds_alternative<Hello>(*message);
    // Both orders are refused: a hello from a ready connection, and anything else before the
    // hello. The first accepted message is thus a Hello, and there is only one per link.
    if (hello != (c->stage == ConnectionStage::kAwaitingHello))
      return Kick(*c, DisconnectCause::kMalformedMessage, "hello out of turn");
    // Last: a hello that resumes a seat forgets `c`.
    Handle(*c, *message);
  }

  void OnHello(Connection& c, const Hello& hello) {
    auto refuse = [&](DisconnectCause cause, std::string message) {
      spdlog::info("rooms: refused hello of connection {}: {}", c.id, message);
      // Must come before Close, since Send drops messages to a closing connection.
      Send(c, HelloRefused{.cause = static_cast<std::uint32_t>(cause), .message = message});
      Close(c, cause);
    };
    if (hello.protocolVersion != kProtocolVersion)
      return refuse(DisconnectCause::kProtocolMismatch,
                    fmt::format("protocol version {} is not spoken here (this server speaks {})",
                                hello.protocolVersion, kProtocolVersion));
    std::string why = "invalid room ticket";
    std::optional<TicketClaims> claims;
    // An oversized ticket is not checked at all and is refused with the default text above.
    if (hello.ticket.size() <= kMaxTicketBytes) claims = config.tickets.Check(hello.ticket, &why);
    if (!claims || claims->playerId.empty() || claims->nickname.size() > kMaxNicknameBytes)
      return refuse(DisconnectCause::kAuthenticationFailed, claims ? "invalid ticket claims" : why);
    // A client that names a seat gets that seat or a refusal; it is never quietly let in as a new
    // player, so it knows that its old place is gone.
    if (!hello.resumeToken.empty()) {
      Connection* seat = hello.resumeToken.size() <= kMaxResumeTokenBytes
                             ? SeatFor(c, hello.resumeToken, claims->playerId)
                             : nullptr;
      // Unknown on this run: the grace ran out, the server restarted, or the secret is
      // another player's. Either way nothing held changes.
      if (!seat) return refuse(DisconnectCause::kSeatLost, "the seat is no longer held");
      // Nothing may follow this that uses `c`, because Resume destroys it.
      return Resume(c, *seat);
    }
    c.playerId = std::move(claims->playerId);
    c.nickname = std::move(claims->nickname);
    c.stage = ConnectionStage::kReady;
    c.resumeToken = NewResumeToken();
    Send(c, Welcome{.instanceId = instanceId,
                    .playerId = c.playerId,
                    .nickname = c.nickname,
                    .resumeToken = c.resumeToken});
  }

  // Requests that need a room are answered "not in a room" outside one.
  template <class F>
  void InRoom(Connection& c, std::uint32_t request, F&& action) {
    if (c.room) return action(*c.room);
    Send(c, OperationFailed{
                .request = request, .code = error_code::kNotInRoom, .message = "not in a room"});
  }

  void Handle(Connection& c, ClientMessage& message) {
    // The kind of the request, which failure answers carry so that the client can tell what was
    // refused.
    const std::uint32_t request = KindOf(message);
    std::visit(Overloaded{
                   [&](Hello& m) { OnHello(c, m); },
                   [&](JoinLobby&) { directory.JoinLobby(c, *this); },
                   [&](LeaveLobby&) { directory.LeaveLobby(c); },
                   [&](CreateRoom& m) { directory.Create(c, m, *this); },
                   [&](JoinRoom& m) { directory.Join(c, m, *this); },
                   [&](LeaveRoom& m) { directory.Leave(c, m.keepSeat, *this); },
                   [&](SetPlayerProperties& m) { directory.SetPlayerProperties(c, m, *this); },
                   [&](SetRoomProperties& m) {
                     InRoom(c, request, [&](Room& r) { r.SetProperties(c, m, *this); });
                   },
                   [&](SetRoomOpen& m) {
                     InRoom(c, request, [&](Room& r) { r.SetOpen(c, m.open, *this); });
                   },
                   [&](protocol::LoadScene& m) {
                     InRoom(c, request, [&](Room& r) { r.LoadScene(c, m.sceneIndex, *this); });
                   },
                   [&](InstantiateVehicle& m) {
                     // The counter belongs to the directory, so object ids are distinct across
                     // rooms. The lambda runs only for a player in a room, so no id is drawn
                     // otherwise.
                     InRoom(c, request,
                            [&](Room& r) { r.Instantiate(c, m, directory.NextObjectId(), *this); });
                   },
                   [&](DestroyObject& m) {
                     InRoom(c, request, [&](Room& r) { r.Destroy(c, m.objectId, *this); });
                   },
                   // A state that arrives just after its sender left its room is simply late.
                   [&](SendVehicleState& m) {
                     if (c.room) c.room->UpdateVehicle(c, m, *this);
                   },
                   [&](RemoteCall& m) {
                     // Every remote call uses up chat allowance, even one the room then refuses.
                     // Running out costs the sender this call, not its connection.
                     if (c.chat.Take(NowMs()) != 0)
                       return Send(c, OperationFailed{.request = request,
                                                      .code = error_code::kNotAllowed,
                                                      .message = "chat too fast"});
                     InRoom(c, request, [&](Room& r) { r.Call(c, m, *this); });
                   },
                   [&](Ping& m) {
                     Send(c, Pong{.clientTimeMicros = m.clientTimeMicros,
                                  .serverTimeMicros = NowMicros()});
                   },
               },
               message);
  }

  // Uses the same clock and origin as the slot times in RunDueTicks, so a Pong's time and the time
  // stamped on a vehicle bundle can be compared.
  std::uint64_t NowMicros() const {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch())
            .count());
  }

  void RunDueTicks() {
    const Clock::time_point now = Clock::now();
    if (now < nextTick) return;
    // A server that fell behind skips the missed ticks rather than bursting them.
    if (now - nextTick > 4 * TickPeriod()) nextTick = now;
    // The time the slot was due, not the time it runs, so that bundles carry evenly spaced stamps
    // even when Poll wakes late.
    const auto due = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(nextTick.time_since_epoch()).count());
    // One slot runs per call. With 5 ms slots, a delay of up to 20 ms is made up one slot per
    // Poll; beyond that the schedule restarts from now.
    directory.TickSlot(tick, due, *this);
    if (tick % kRelaySlots == 0) ExpireConnections();
    // Rises by one even when time was skipped, so no room loses its turn.
    ++tick;
    // Added to the planned time, not to now, so small delays do not build up.
    nextTick += TickPeriod();
  }

  void ExpireConnections() {
    const double now = Now();
    const double helloTimeout = config.limits.helloTimeoutMs / 1000.0;
    // Hold dated heldSince back by the peer timeout. For example, with a timeout of 5 s and a
    // grace of 30 s, the seat goes about 25 s after Hold ran.
    const double grace = config.limits.seatGraceMs / 1000.0;
    for (auto it = connections.begin(); it != connections.end();) {
      Connection& c = *it->second;
      if (c.stage == ConnectionStage::kAwaitingHello && now - c.connectedAt > helloTimeout) {
        // Close only changes the stage and leaves the entry in the map, so the iterator stays
        // valid; its closing grace starts now.
        Close(c, DisconnectCause::kHelloTimeout);
      } else if (c.stage == ConnectionStage::kHeld && now - c.heldSince >= grace) {
        // Not back in time: the player leaves its room as at any disconnection.
        directory.Disconnected(c, *this);
        // A held connection has no peer, so there is no `data` to clear.
        it = connections.erase(it);
        continue;
      } else if (c.stage == ConnectionStage::kClosing &&
                 now - c.connectedAt > kClosingGraceSeconds) {
        auto* peer = static_cast<ENetPeer*>(c.peer);
        // Cleared before the reset because the slot may serve another link later, and the
        // Connection is destroyed just below.
        peer->data = nullptr;
        enet_peer_reset(peer);
        it = connections.erase(it);
        continue;
      }
      ++it;
    }
  }

  void Poll(std::uint32_t timeoutMs) {
    if (!host) return;
    // Rounded up: waking early would spin until the slot is due.
    const auto untilTick = std::chrono::ceil<std::chrono::milliseconds>(nextTick - Clock::now());
    // 3.2 ms until the slot becomes a wait of 4 ms, an overdue slot gives 0, and the caller's
    // timeout is the upper bound.
    const auto wait = static_cast<enet_uint32>(
        std::clamp<std::int64_t>(untilTick.count(), 0, static_cast<std::int64_t>(timeoutMs)));
    ENetEvent event;
    int handled = 0;
    int result = enet_host_service(host, &event, wait);
    while (result > 0 && handled < kMaxEventsPerPoll) {
      ++handled;
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: OnConnect(event.peer); break;
        case ENET_EVENT_TYPE_DISCONNECT: OnDisconnect(event.peer, event.data); break;
        case ENET_EVENT_TYPE_RECEIVE:
          // OnReceive only borrows the packet; it is freed here whether the message was handled,
          // ignored or refused.
          OnReceive(event.peer, *event.packet);
          enet_packet_destroy(event.packet);
          break;
        case ENET_EVENT_TYPE_NONE: break;
      }
      // Takes events already queued without waiting, so only the first call above can sleep.
      result = enet_host_check_events(host, &event);
    }
    // Runs after the events, so vehicle states that arrived in this Poll can go out in this slot.
    RunDueTicks();
    // Sends the queued answers and states now; otherwise they would wait for the next Poll.
    enet_host_flush(host);
  }

  // Run and the destructor both end here, so a second call must do nothing; the null host sees to
  // that.
  void Shutdown() {
    if (!host) return;
    for (auto& [id, c] : connections) {
      if (c->stage == ConnectionStage::kClosing) continue;
      directory.Disconnected(*c, *this);
      if (c->stage == ConnectionStage::kHeld) continue;  // no link to tell
      c->stage = ConnectionStage::kClosing;
      enet_peer_disconnect(static_cast<ENetPeer*>(c->peer),
                           static_cast<enet_uint32>(DisconnectCause::kServerShutdown));
    }
    // Held connections have no peer that could answer, so leaving them in would keep the loop
    // below waiting until its deadline.
    std::erase_if(connections,
                  [](const auto& entry) { return entry.second->stage == ConnectionStage::kHeld; });
    // Give the disconnects a moment to leave; whoever does not answer is dropped.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(300);
    ENetEvent event;
    while (!connections.empty() && Clock::now() < deadline) {
      if (enet_host_service(host, &event, 10) > 0) {
        // The stage is closing by now, so OnDisconnect erases the entry instead of holding the
        // seat, and the loop can end early.
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) OnDisconnect(event.peer, event.data);
        // Late messages are freed unread.
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
      }
    }
    // Peers that did not answer would otherwise point to connections destroyed on the next line.
    for (auto& [id, c] : connections)
      if (c->peer) static_cast<ENetPeer*>(c->peer)->data = nullptr;
    connections.clear();
    enet_host_destroy(host);
    // Makes later calls to Shutdown and Poll return at once.
    host = nullptr;
  }
};

RoomService::RoomService(RoomServiceConfig config)
    : impl_(std::make_unique<Impl>(std::move(config))) {}

RoomService::~RoomService() { impl_->Shutdown(); }

bool RoomService::Start(std::string* why) {
  // A running service is left as it is and counts as started.
  if (impl_->host) return true;
  if (!EnsureEnetInitialized()) {
    if (why) *why = "ENet could not be initialised";
    return false;
  }
  ENetAddress address{};
  // Accepts numeric addresses only; host names are not looked up.
  if (enet_address_set_host_ip(&address, impl_->config.address.c_str()) != 0) {
    if (why) *why = "not an IP address: " + impl_->config.address;
    return false;
  }
  address.port = impl_->config.port;
  // The two zeros leave bandwidth in both directions without an ENet limit.
  impl_->host =
      enet_host_create(&address, impl_->config.limits.maxConnections, kChannelCount, 0, 0);
  if (!impl_->host) {
    if (why) *why = fmt::format("cannot listen on {}:{}", impl_->config.address, address.port);
    return false;
  }
  // ENet applies this to sending as well as receiving: a larger message makes enet_peer_send fail.
  impl_->host->maximumPacketSize = kMaxMessageBytes;
  ENetAddress bound{};
  // With a configured port of 0 the system picks one, so the real port is read back from the
  // socket.
  enet_socket_get_address(impl_->host->socket, &bound);
  impl_->port = bound.port;
  // The service may have been built long before it starts; without this the first slot would count
  // as far overdue.
  impl_->nextTick = Clock::now();
  spdlog::info("rooms: listening on {}:{} (instance {})", impl_->config.address, impl_->port,
               impl_->instanceId);
  return true;
}

// Returns 0 until Start has succeeded.
std::uint16_t RoomService::port() const { return impl_->port; }
const std::string& RoomService::instanceId() const { return impl_->instanceId; }
void RoomService::Poll(std::uint32_t timeoutMs) { impl_->Poll(timeoutMs); }
void RoomService::Shutdown() { impl_->Shutdown(); }
// Counts every stage: links still at their hello, held seats and closing connections are included.
std::size_t RoomService::connectionCount() const { return impl_->connections.size(); }
std::size_t RoomService::roomCount() const { return impl_->directory.roomCount(); }

// Each Poll waits at most 5 ms for events, so a stop request is noticed soon. Shutdown then runs
// on this same thread, after the last Poll has returned.
void RoomService::Run(std::stop_token stop) {
  while (!stop.stop_requested()) Poll(5);
  Shutdown();
}

}  // namespace server::rooms
