/*
 * Runs a timed load of simulated players against a hosted server and formats the outcome as text.
 * RunBotLoad splits the bots into fleets, drives each from its own thread, stops them through one
 * shared flag, and merges their counters and latencies after the threads have ended. Describe
 * turns those sums into rates, so it needs the same duration the run was given.
 */
#include "server/room_host/bot_load.h"

#include <fmt/format.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace server::room_host {
namespace {

constexpr int kRoomSize = 15;
constexpr int kBotsPerFleet = 10 * kRoomSize;

}  // namespace

BotLoadReport RunBotLoad(HostedServer& server, int bots, std::chrono::seconds duration) {
  BotLoadReport report{.bots = bots};
  auto& key = server.accounts->ticketKey();
  // Rounds up: 151 bots give 2 fleets, of 150 and 1.
  const int fleetCount = (bots + kBotsPerFleet - 1) / kBotsPerFleet;
  std::vector<std::unique_ptr<server::rooms::BotFleet>> fleets;
  for (int f = 0; f < fleetCount; ++f) {
    const int fleetBots = std::min(kBotsPerFleet, bots - f * kBotsPerFleet);
    fleets.push_back(std::make_unique<server::rooms::BotFleet>(server::rooms::BotFleetConfig{
        .port = server.rooms->port(),
        .bots = fleetBots,
        .roomSize = kRoomSize,
        .roomPrefix = fmt::format("b{}r", f),
        .ticketFor = [&key, f](int bot) {
          // Numbers bots across fleets so that names do not collide: fleet 1, bot 3 becomes 150 +
          // 3 = 153.
          const int id = f * kBotsPerFleet + bot;
          return server::IssueRoomTicket(key, fmt::format("bot-{}", id), fmt::format("Bot {}", id),
                                         std::chrono::system_clock::now());
        }}));
  }
  // Sized up front so that each thread writes only its own slot.
  std::vector<std::string> failures(fleetCount);
  std::atomic<bool> done = false;
  {
    // The jthreads join at the end of this block, so the fleets are read below only once no driver
    // touches them.
    std::vector<std::jthread> drivers;
    for (int f = 0; f < fleetCount; ++f) {
      drivers.emplace_back([&, f] {
        if (!fleets[f]->Start(&failures[f])) return;
        while (!done) {
          fleets[f]->Step();
          std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
      });
    }
    std::this_thread::sleep_for(duration);
    done = true;
  }
  for (int f = 0; f < fleetCount; ++f) {
    // Keeps the first failure in fleet order; a failed fleet's counters are still added.
    if (report.failure.empty() && !failures[f].empty()) report.failure = failures[f];
    report.totals += fleets[f]->stats();
    report.latency.Merge(fleets[f]->latency());
  }
  return report;
}

std::string Describe(const BotLoadReport& report, std::chrono::seconds duration) {
  const auto& t = report.totals;
  const double seconds = static_cast<double>(duration.count());
  // The chat share expects 15 receipts per line sent, so 10 sent and 135 received give 90%; with
  // none sent it is 0.
  std::string text = fmt::format(
      "bots: {} started, {} connected at the end, {} lost, {} refusals\n"
      "vehicle states: {:.0f} sent/s, {:.0f} received/s, relay p50 {:.2f} ms, p99 {:.2f} ms, "
      "p99.9 {:.2f} ms\n"
      "chat: {} sent, {:.1f}% delivered to the room\n",
      report.bots, t.connected, t.lostConnections, t.refusals, t.statesSent / seconds,
      t.statesReceived / seconds, report.latency.PercentileMs(0.5),
      report.latency.PercentileMs(0.99), report.latency.PercentileMs(0.999), t.chatsSent,
      t.chatsSent ? 100.0 * t.chatsReceived / (kRoomSize * double(t.chatsSent)) : 0.0);
  if (!report.failure.empty()) text += "failure: " + report.failure + "\n";
  return text;
}

}  // namespace server::room_host
