// Rooms of 15 players, each sending its vehicle state at 20 Hz over loopback: what one
// core of the room service carries, the relay's latency (from the tick's due time to a
// player's receipt) and the bytes per player, next to a bare ENet relay of the same
// traffic (no decoding, no checks, no rooms: latest payloads forwarded per tick).
#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <cstring>
#include <map>
#include <stop_token>
#include <vector>

#include "protocol/codec.h"
#include "protocol/version.h"
#include "rooms_support.h"
#include "server/rooms/bot_fleet.h"
#include "server/rooms/room_service.h"

namespace {

using namespace rooms_bench;
using server::rooms::LatencyHistogram;

// Sizes the bot fleets and also maps a bare relay seat to its room and slot, so both benchmarks
// carry rooms of the same size.
constexpr int kRoomSize = 15;
// Runs after all clients are set up and before the first readings, to keep the start-up out of the
// figures.
constexpr auto kWarmUp = std::chrono::seconds(1);
// The nominal length; rates are divided by the wall time actually measured.
constexpr auto kWindow = std::chrono::seconds(4);

// The totals of one run, over all driver threads. Both benchmarks fill it, so that Report applies
// the same formulas to each.
struct Measured {
  // CPU time of the server's thread alone; the clients' threads are not in it.
  double serverCpuSeconds = 0;
  double wallSeconds = 0;
  LatencyHistogram latency;
  std::uint64_t bytesReceived = 0;
  // Stays 0 for the bare relay, whose clients do not count states.
  std::uint64_t statesReceived = 0;
};

void Report(benchmark::State& state, int rooms, const Measured& m) {
  // The share of one core the server used: 1 CPU second in a 4 second window is 0.25.
  const double coreFraction = m.serverCpuSeconds / m.wallSeconds;
  const double players = rooms * kRoomSize;
  state.counters["rooms"] = rooms;
  state.counters["server_core_pct"] = 100 * coreFraction;
  // A linear projection from this load: 10 rooms at 0.25 of a core give 40 rooms per core. A CPU
  // reading of 0 gives 0 instead of a division by zero.
  state.counters["rooms_per_core"] = coreFraction > 0 ? rooms / coreFraction : 0;
  state.counters["p50_ms"] = m.latency.PercentileMs(0.50);
  state.counters["p99_ms"] = m.latency.PercentileMs(0.99);
  state.counters["down_B_per_s_per_player"] = m.bytesReceived / m.wallSeconds / players;
  state.counters["states_per_s"] = m.statesReceived / m.wallSeconds;
}

// Starts the service and its fleets, waits until every driver has tried to start, warms up, and
// then takes the difference of the CPU, wall and fleet counters across the window.
void BM_RoomServiceRelay(benchmark::State& state) {
  const int rooms = static_cast<int>(state.range(0));
  for (auto _ : state) {
    BotTickets tickets;
    server::rooms::RoomService service({.address = "127.0.0.1", .port = 0, .tickets = tickets});
    std::string why;
    if (!service.Start(&why)) return state.SkipWithError(why.c_str());
    std::jthread serverThread([&](std::stop_token stop) {
      while (!stop.stop_requested()) service.Poll(2);
    });

    const int threads = DriverThreads(rooms);
    std::vector<std::unique_ptr<server::rooms::BotFleet>> fleets;
    for (int t = 0; t < threads; ++t) {
      // Deals out whole rooms: 40 rooms on 12 threads are 4 rooms for the first four fleets and 3
      // for the other eight.
      const int fleetRooms = rooms / threads + (t < rooms % threads ? 1 : 0);
      fleets.push_back(std::make_unique<server::rooms::BotFleet>(server::rooms::BotFleetConfig{
          .port = service.port(),
          .bots = fleetRooms * kRoomSize,
          .roomPrefix = "f" + std::to_string(t) + "room",
          .ticketFor = [t](int bot) { return "bot:" + std::to_string(t * 100000 + bot); },
          .chatEverySeconds = 0}));
    }
    std::vector<std::string> failures(threads);
    std::atomic<int> ready = 0;
    std::atomic<bool> measuring = false, done = false;
    std::vector<std::jthread> drivers;
    for (int t = 0; t < threads; ++t) {
      drivers.emplace_back([&, t] {
        // The added space keeps the slot non-empty even if Start gave no reason, since an empty
        // slot is read as success.
        if (!fleets[t]->Start(&failures[t])) failures[t] += " ";
        // Counted after a failure too, or the main thread would wait for this driver forever.
        ++ready;
        bool reset = false;
        while (!done) {
          fleets[t]->Step();
          // Each driver clears its own fleet's latencies, once, after the flag goes up; the main
          // thread never resets a histogram that a driver is filling.
          if (measuring && !reset) {
            fleets[t]->ResetLatency();
            reset = true;
          }
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
      });
    }
    while (ready < threads) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(kWarmUp);
    // The fleets' counters run from their start, so these values are subtracted after the window.
    // The order is that of the fleets.
    std::vector<server::rooms::BotFleetStats> before;
    for (auto& f : fleets) before.push_back(f->stats());
    const double cpu0 = ThreadCpuSeconds(serverThread.native_handle());
    const auto wall0 = std::chrono::steady_clock::now();
    measuring = true;
    std::this_thread::sleep_for(kWindow);
    Measured m;
    // Read before the drivers are told to stop, so the server's work during shutdown is not
    // charged to the window.
    m.serverCpuSeconds = ThreadCpuSeconds(serverThread.native_handle()) - cpu0;
    m.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    done = true;
    drivers.clear();
    for (int t = 0; t < threads; ++t) {
      if (!failures[t].empty()) return state.SkipWithError(failures[t].c_str());
      const auto after = fleets[t]->stats();
      m.latency.Merge(fleets[t]->latency());
      m.bytesReceived += after.bytesReceived - before[t].bytesReceived;
      m.statesReceived += after.statesReceived - before[t].statesReceived;
    }
    state.SetIterationTime(m.wallSeconds);
    Report(state, rooms, m);
    // The bots go while the server thread is still polling.
    fleets.clear();
    serverThread.request_stop();
  }
}

// The bare relay: peers are seated in rooms of 15 by arrival; each tick, every room's
// latest payloads go out as one packet (an 8-byte due time, then length-prefixed
// payloads) to each of its members.
class BareRelay {
 public:
  // Binds to port 0, so the system picks a free port, which is then read back from the socket for
  // the clients.
  bool Start() {
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    // The limit of 4000 peers covers the largest case, 100 rooms or 1500 players. The two zeros
    // set no bandwidth limit.
    host_ = enet_host_create(&address, 4000, protocol::kChannelCount, 0, 0);
    if (!host_) return false;
    ENetAddress bound{};
    enet_socket_get_address(host_->socket, &bound);
    port = bound.port;
    return true;
  }
  ~BareRelay() {
    if (host_) enet_host_destroy(host_);
  }
  // Each pass takes in what has arrived, sends a tick if one is due, and flushes. One thread does
  // it all, so the rooms need no lock.
  void Run(std::stop_token stop) {
    auto next = std::chrono::steady_clock::now();
    while (!stop.stop_requested()) {
      ENetEvent event;
      // Waits at most 2 ms for a first event, which bounds how late a tick can be noticed when
      // idle; the check below then drains the queued events without waiting.
      int r = enet_host_service(host_, &event, 2);
      while (r > 0) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
          // Seats are never given back, so the map's size is the next free number. Seat 31 is slot
          // 1 of room 2.
          const std::size_t seat = seats_.size();
          seats_[event.peer] = seat;
          if (rooms_.size() <= seat / kRoomSize) rooms_.emplace_back();
          // Both vectors grow together, so a member and its payload have the same index.
          rooms_[seat / kRoomSize].members.push_back(event.peer);
          rooms_[seat / kRoomSize].latest.emplace_back();
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
          const std::size_t seat = seats_[event.peer];
          // Overwrites a payload not yet sent: of two states within one tick, only the newer is
          // forwarded.
          rooms_[seat / kRoomSize].latest[seat % kRoomSize].assign(
              event.packet->data, event.packet->data + event.packet->dataLength);
          enet_packet_destroy(event.packet);
        }
        r = enet_host_check_events(host_, &event);
      }
      const auto now = std::chrono::steady_clock::now();
      if (now >= next) {
        // The time the tick was due, not the time it is sent, so a late tick counts towards the
        // measured latency.
        const std::int64_t due =
            std::chrono::duration_cast<std::chrono::microseconds>(next.time_since_epoch()).count();
        for (Room& room : rooms_) Flush(room, due);
        // Steps from the schedule and not from now, so small delays do not add up. A tick 300 ms
        // late is still 250 ms behind after this step, so the schedule restarts at now instead of
        // sending a burst.
        next += std::chrono::milliseconds(50);
        if (now - next > std::chrono::milliseconds(200)) next = now;
      }
      // Sends the queued bundles now, not at the next service call.
      enet_host_flush(host_);
    }
  }
  std::uint16_t port = 0;

 private:
  struct Room {
    std::vector<ENetPeer*> members;
    std::vector<std::vector<std::uint8_t>> latest;
  };
  void Flush(Room& room, std::int64_t due) {
    std::vector<std::uint8_t> bundle(8);
    std::memcpy(bundle.data(), &due, 8);
    for (auto& payload : room.latest) {
      if (payload.empty()) continue;
      const auto size = static_cast<std::uint16_t>(payload.size());
      // Low byte first: a length of 300 is written as 44, then 1.
      bundle.push_back(static_cast<std::uint8_t>(size)), bundle.push_back(size >> 8);
      bundle.insert(bundle.end(), payload.begin(), payload.end());
      // Marks the payload as sent, so a player who sends nothing before the next tick is left out
      // of that bundle.
      payload.clear();
    }
    // Only the due time is in the bundle, so nobody sent anything and no packet goes out.
    if (bundle.size() == 8) return;
    // Without this flag ENet would send a bundle larger than the MTU as reliable fragments, which
    // are resent when lost.
    ENetPacket* packet =
        enet_packet_create(bundle.data(), bundle.size(), ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT);
    for (ENetPeer* peer : room.members)
      enet_peer_send(peer, protocol::kVehicleStateChannel, packet);
    // ENet frees a packet once its last queued send is finished. If no peer accepted it, nothing
    // else would free it.
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
  }
  ENetHost* host_ = nullptr;
  std::map<ENetPeer*, std::size_t> seats_;
  std::vector<Room> rooms_;
};

// Raw ENet clients for the bare relay: the same state payload, the same rate.
struct BareClients {
  // One host, and so one socket, per player; the peer at the same index is its connection to the
  // relay.
  std::vector<ENetHost*> hosts;
  std::vector<ENetPeer*> peers;
  LatencyHistogram latency;
  std::uint64_t bytes = 0;
  // Encoded once and sent unchanged each time, so encoding costs the clients nothing during the
  // run.
  protocol::Bytes payload = protocol::Encode(protocol::ClientMessage{protocol::SendVehicleState{
      .objectId = 1,
      .state = {
          .position = {1, 1, 1}, .velocity = {20, 0, 3}, .throttle = 0.8f, .senderMs = 123456}}});

  // Finishes each handshake before starting the next, so clients are seated in the order of this
  // loop.
  bool Connect(std::uint16_t port, int count) {
    ENetAddress to{};
    enet_address_set_host_ip(&to, "127.0.0.1");
    to.port = port;
    for (int i = 0; i < count; ++i) {
      ENetHost* host = enet_host_create(nullptr, 1, protocol::kChannelCount, 0, 0);
      ENetPeer* peer = host ? enet_host_connect(host, &to, protocol::kChannelCount, 0) : nullptr;
      if (!peer) return false;
      ENetEvent event;
      if (enet_host_service(host, &event, 5000) <= 0 || event.type != ENET_EVENT_TYPE_CONNECT)
        return false;
      hosts.push_back(host);
      peers.push_back(peer);
    }
    return true;
  }
  // Destroying a host also frees its peer, so the peers need no cleanup of their own.
  ~BareClients() {
    for (ENetHost* h : hosts) enet_host_destroy(h);
  }
  void Step(bool send) {
    for (std::size_t i = 0; i < hosts.size(); ++i) {
      if (send) {
        // A new packet for each send, because ENet takes it over once it is queued. Flag 0 makes
        // it unreliable.
        ENetPacket* p = enet_packet_create(payload.data(), payload.size(), 0);
        enet_peer_send(peers[i], protocol::kVehicleStateChannel, p);
      }
      ENetEvent event;
      // With a timeout of 0 this sends what is queued and returns at once, so one thread can serve
      // many hosts.
      int r = enet_host_service(hosts[i], &event, 0);
      while (r > 0) {
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
          std::int64_t due = 0;
          if (event.packet->dataLength >= 8) std::memcpy(&due, event.packet->data, 8);
          // Both times come from the same steady clock in one process, so they can be subtracted
          // directly.
          latency.Add(SteadyMicros() - due);
          // Counts the due time and length prefixes as well, but no ENet or UDP headers.
          bytes += event.packet->dataLength;
          enet_packet_destroy(event.packet);
        }
        r = enet_host_check_events(hosts[i], &event);
      }
    }
  }
};

void BM_BareEnetRelay(benchmark::State& state) {
  const int rooms = static_cast<int>(state.range(0));
  for (auto _ : state) {
    enet_initialize();
    BareRelay relay;
    if (!relay.Start()) return state.SkipWithError("bare relay cannot listen");
    std::jthread serverThread([&](std::stop_token stop) { relay.Run(stop); });
    const int threads = DriverThreads(rooms);
    std::vector<std::unique_ptr<BareClients>> groups(threads);
    std::atomic<bool> measuring = false, done = false;
    // Connected one group after another, so that seats fill whole rooms in order.
    for (int t = 0; t < threads; ++t) {
      groups[t] = std::make_unique<BareClients>();
      const int groupRooms = rooms / threads + (t < rooms % threads ? 1 : 0);
      if (!groups[t]->Connect(relay.port, groupRooms * kRoomSize))
        return state.SkipWithError("bare client cannot connect");
    }
    std::vector<std::jthread> drivers;
    for (int t = 0; t < threads; ++t) {
      drivers.emplace_back([&, t] {
        auto next = std::chrono::steady_clock::now();
        bool reset = false;
        while (!done) {
          const auto now = std::chrono::steady_clock::now();
          const bool send = now >= next;
          // Sends every 50 ms by the schedule. After a delay, the following steps each send until
          // it has caught up.
          if (send) next += std::chrono::milliseconds(50);
          groups[t]->Step(send);
          if (measuring && !reset) {
            groups[t]->latency.Clear();
            groups[t]->bytes = 0;
            reset = true;
          }
          std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
      });
    }
    std::this_thread::sleep_for(kWarmUp);
    const double cpu0 = ThreadCpuSeconds(serverThread.native_handle());
    const auto wall0 = std::chrono::steady_clock::now();
    measuring = true;
    std::this_thread::sleep_for(kWindow);
    Measured m;
    m.serverCpuSeconds = ThreadCpuSeconds(serverThread.native_handle()) - cpu0;
    m.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    done = true;
    drivers.clear();
    for (auto& g : groups) {
      m.latency.Merge(g->latency);
      // Needs no earlier reading to subtract, because each driver zeroed its count when measuring
      // began.
      m.bytesReceived += g->bytes;
    }
    state.SetIterationTime(m.wallSeconds);
    Report(state, rooms, m);
    serverThread.request_stop();
    // The relay has stopped running before the clients' hosts are destroyed.
    serverThread.join();
    groups.clear();
  }
}

// The argument is the number of rooms, so the cases are 150, 600 and 1500 players.
BENCHMARK(BM_RoomServiceRelay)
    ->Arg(10)
    ->Arg(40)
    ->Arg(100)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
// The same room counts as above, so each case has its counterpart.
BENCHMARK(BM_BareEnetRelay)
    ->Arg(10)
    ->Arg(40)
    ->Arg(100)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

}  // namespace
