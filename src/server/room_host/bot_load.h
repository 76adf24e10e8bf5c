#pragma once
// `gravelond bots N`: load on this server's own room service, run by hand. N bots in rooms
// of 15, each with a real ticket signed by the accounts server, driven by BotFleets of
// ten rooms per thread.
#include <chrono>
#include <string>

#include "server/room_host/hosted_server.h"
#include "server/rooms/bot_fleet.h"
#include "server/rooms/latency_histogram.h"

namespace server::room_host {

struct BotLoadReport {
  int bots = 0;
  server::rooms::BotFleetStats totals;
  server::rooms::LatencyHistogram latency;  // vehicle state relay, server tick to arrival
  std::string failure;                      // why a fleet could not seat its bots
};

// Runs for `duration`; `server` must have its room service running.
BotLoadReport RunBotLoad(HostedServer& server, int bots, std::chrono::seconds duration);

// One line per figure, for the terminal.
std::string Describe(const BotLoadReport& report, std::chrono::seconds duration);

}  // namespace server::room_host
