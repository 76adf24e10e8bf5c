#pragma once
// Bots that fill a room service: each connects with its own ticket, joins a room of
// `roomSize` (the first of each room creates it), spawns a vehicle, drives it in a
// circle sending its state at 20 Hz, and chats now and then. For load generation and
// soak runs (a server program's "bots N" mode) and for the relay benchmarks. One
// thread drives one fleet; run several fleets for more load.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/rooms/latency_histogram.h"
#include "server/rooms/protocol_client.h"

namespace server::rooms {

struct BotFleetConfig {
  std::string address = "127.0.0.1";
  std::uint16_t port = 0;
  int bots = 15;
  int roomSize = 15;
  std::string roomPrefix = "bot";  // rooms are named prefix + number (4 to 10 characters)
  std::function<std::string(int bot)> ticketFor;  // a fresh room ticket for bot `bot`
  double stateHz = 20;
  double chatEverySeconds = 5;  // per bot; 0 for none
};

struct BotFleetStats {
  int connected = 0;
  int lostConnections = 0;  // connections that ended while the fleet ran
  std::uint64_t statesSent = 0;
  std::uint64_t statesReceived = 0;
  std::uint64_t chatsSent = 0;
  std::uint64_t chatsReceived = 0;
  std::uint64_t bytesReceived = 0;
  std::uint64_t refusals = 0;  // OperationFailed answers: none expected from bots

  // Adds another fleet's figures (several fleets make one load).
  BotFleetStats& operator+=(const BotFleetStats& s) {
    connected += s.connected;
    lostConnections += s.lostConnections;
    statesSent += s.statesSent;
    statesReceived += s.statesReceived;
    chatsSent += s.chatsSent;
    chatsReceived += s.chatsReceived;
    bytesReceived += s.bytesReceived;
    refusals += s.refusals;
    return *this;
  }
};

class BotFleet {
 public:
  explicit BotFleet(BotFleetConfig config);
  ~BotFleet();

  // Connects every bot and seats it with its vehicle. False, with `why`, when a bot
  // cannot; bots seated so far stay.
  bool Start(std::string* why);
  // Sends what is due and takes in what arrived, without waiting.
  void Step();
  // Steps until `duration` has passed, sleeping `idle` between steps.
  void RunFor(std::chrono::milliseconds duration,
              std::chrono::microseconds idle = std::chrono::microseconds(500));
  // Vehicle state latency as the receiving bots see it (server tick due time to
  // arrival). Meaningful only when the server shares this process's steady clock.
  const LatencyHistogram& latency() const { return latency_; }
  void ResetLatency() { latency_.Clear(); }
  BotFleetStats stats() const;

 private:
  struct Bot;
  void Drive(Bot& bot, double now);

  BotFleetConfig config_;
  std::vector<std::unique_ptr<Bot>> bots_;
  LatencyHistogram latency_;
  BotFleetStats counters_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace server::rooms
