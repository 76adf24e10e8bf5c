// The load generator and soak: N bots drive in rooms of 15 on an in-process room
// service while a flooding client and a malformed client keep getting themselves
// disconnected; nothing else may be disturbed. Defaults are short for `make bench`; the
// soak is run by hand:
//   GRAVELON_SOAK_CLIENTS=1500 GRAVELON_SOAK_SECONDS=600 build/bench/bench_rooms_load
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <stop_token>
#include <vector>

#include "protocol/codec.h"
#include "protocol/version.h"
#include "rooms_support.h"
#include "server/rooms/bot_fleet.h"
#include "server/rooms/protocol_client.h"
#include "server/rooms/room_service.h"

namespace {

using namespace rooms_bench;
using namespace protocol;
using server::rooms::ProtocolClient;

// An unset variable gives the fallback. One that is set but does not start with a number gives 0,
// because atoi reports no error.
int EnvInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : fallback;
}

// Connects, says hello and misbehaves until disconnected, again and again; counts the
// disconnections that came with the expected cause.
void Misbehave(std::uint16_t port, bool flood, std::stop_token stop, std::atomic<int>& kicked,
               std::atomic<int>& wrongCause) {
  // Sent through SendRaw, not as a message built from a protocol type, to provoke
  // kMalformedMessage.
  const std::uint8_t garbage[] = {0xc1, 0xde, 0xad};
  for (int round = 0; !stop.stop_requested(); ++round) {
    ProtocolClient c(5000);
    // A failed connection or hello counts as neither kicked nor wrong cause; the next round starts
    // at once.
    if (!c.Connect("127.0.0.1", port, 2000)) continue;
    // A new player every round, such as "bot:flood0" and then "bot:flood1". The word keeps these
    // tickets apart from the fleets' purely numeric ones.
    const std::string ticket =
        "bot:" + std::string(flood ? "flood" : "junk") + std::to_string(round);
    if (!c.Hello(ticket, 2000)) continue;
    c.Send(JoinLobby{});
    if (flood)
      for (int i = 0; i < 1000 && c.connected(); ++i) c.Send(Ping{});
    else
      c.SendRaw(garbage);
    c.WaitForDisconnect(5000);
    const auto expected = flood ? DisconnectCause::kFlooding : DisconnectCause::kMalformedMessage;
    // A client that is still connected after the wait also counts as a wrong cause, so a server
    // that fails to disconnect it shows up here.
    if (!c.connected() && c.disconnectCause() == expected)
      ++kicked;
    else
      ++wrongCause;
    // About a second between rounds, slept in 50 ms slices so that a stop request is noticed
    // quickly.
    for (int i = 0; i < 20 && !stop.stop_requested(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// Each iteration builds a server, the bot fleets with their driver threads, and the two
// misbehaving clients. The teardown order matters: the misbehavers end first, then the drivers,
// then the fleets' figures are read, and only then is the server told to stop.
void BM_SoakWithMisbehavingClients(benchmark::State& state) {
  const int clients = EnvInt("GRAVELON_SOAK_CLIENTS", 150);
  const int seconds = EnvInt("GRAVELON_SOAK_SECONDS", 10);
  for (auto _ : state) {
    BotTickets tickets;
    server::rooms::RoomService service({.address = "127.0.0.1", .port = 0, .tickets = tickets});
    std::string why;
    if (!service.Start(&why)) return state.SkipWithError(why.c_str());
    // Declared after the service, so on every return the thread is stopped and joined before the
    // service it polls is destroyed.
    std::jthread serverThread([&](std::stop_token stop) {
      while (!stop.stop_requested()) service.Poll(2);
    });
    // Rounds up, so a partly filled room still counts: 150 clients need 10 rooms, 151 need 11.
    const int rooms = (clients + 14) / 15;
    const int threads = DriverThreads(rooms);
    std::vector<std::unique_ptr<server::rooms::BotFleet>> fleets;
    for (int t = 0; t < threads; ++t) {
      // The remainder goes to the first fleets, one room each: 100 rooms on 12 threads are 9 rooms
      // for fleets 0 to 3 and 8 for the others.
      const int fleetRooms = rooms / threads + (t < rooms % threads ? 1 : 0);
      // The fleet's index goes into its room prefix and its ticket numbers, so fleets share
      // neither rooms nor players: bot 7 of fleet 2 is "bot:200007".
      fleets.push_back(std::make_unique<server::rooms::BotFleet>(server::rooms::BotFleetConfig{
          .port = service.port(),
          .bots = std::min(fleetRooms * 15, clients - t * (rooms / threads) * 15),
          .roomPrefix = "s" + std::to_string(t) + "room",
          .ticketFor = [t](int bot) { return "bot:" + std::to_string(t * 100000 + bot); },
          .chatEverySeconds = 5}));
    }
    // One slot per driver, written only by that driver and read after it has been joined. An empty
    // slot means the fleet started.
    std::vector<std::string> failures(threads);
    std::atomic<bool> done = false;
    std::vector<std::jthread> drivers;
    // Fixed before the drivers start, so the time the bots take to connect is part of the soak.
    const auto soakEnd = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (int t = 0; t < threads; ++t) {
      // The index is captured by value because the loop changes it while the threads run.
      drivers.emplace_back([&, t] {
        if (!fleets[t]->Start(&failures[t])) return;
        while (!done) {
          fleets[t]->Step();
          std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        // A last second without new chat lets the last lines arrive.
      });
    }
    std::atomic<int> kicked = 0, wrongCause = 0;
    std::jthread flooder(
        [&](std::stop_token s) { Misbehave(service.port(), true, s, kicked, wrongCause); });
    std::jthread junk(
        [&](std::stop_token s) { Misbehave(service.port(), false, s, kicked, wrongCause); });
    while (std::chrono::steady_clock::now() < soakEnd)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Both are asked to stop before either is joined, so they wind down side by side.
    flooder.request_stop();
    junk.request_stop();
    flooder.join();
    junk.join();
    // Must come before the clear, which joins the drivers: they watch this flag, not their stop
    // token, and would otherwise never end.
    done = true;
    drivers.clear();

    server::rooms::BotFleetStats total;
    server::rooms::LatencyHistogram latency;
    for (int t = 0; t < threads; ++t) {
      if (!failures[t].empty()) return state.SkipWithError(failures[t].c_str());
      total += fleets[t]->stats();
      latency.Merge(fleets[t]->latency());
    }
    // The configured length is reported, not a measured one.
    state.SetIterationTime(seconds);
    state.counters["bots"] = clients;
    state.counters["bots_connected_at_end"] = total.connected;
    state.counters["bots_lost"] = total.lostConnections;
    state.counters["refusals"] = static_cast<double>(total.refusals);
    state.counters["misbehavers_kicked"] = kicked.load();
    state.counters["misbehavers_wrong_cause"] = wrongCause.load();
    // Each chat line reaches the 15 members of its room, its sender included.
    state.counters["chat_delivered_pct"] =
        total.chatsSent ? 100.0 * total.chatsReceived / (15.0 * total.chatsSent) : 0;
    state.counters["states_received_per_s"] = total.statesReceived / double(seconds);
    state.counters["p99_ms"] = latency.PercentileMs(0.99);
    state.counters["p999_ms"] = latency.PercentileMs(0.999);
    // Printed also when the run fails: the benchmark library drops counters then.
    std::fprintf(stderr,
                 "soak: %d bots, %d connected at end, %d lost, %llu refusals, %d misbehavers "
                 "kicked, %d with a wrong cause, chat %.2f%% delivered, p99 %.2f ms\n",
                 clients, total.connected, total.lostConnections,
                 static_cast<unsigned long long>(total.refusals), kicked.load(), wrongCause.load(),
                 state.counters["chat_delivered_pct"].value, latency.PercentileMs(0.99));
    if (total.lostConnections > 0 || total.connected != clients || total.refusals > 0 ||
        wrongCause > 0)
      state.SkipWithError("the misbehaving clients disturbed the others");
    serverThread.request_stop();
  }
}

// One iteration is a whole soak; without the fixed count the library would choose how often to
// repeat it.
BENCHMARK(BM_SoakWithMisbehavingClients)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
