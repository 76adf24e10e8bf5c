#pragma once
// What the room benchmarks share: tickets that let bots in, a room service on its own
// thread whose CPU time can be read, and a window in which load is measured.
#include <pthread.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "server/rooms/ticket_check.h"

namespace rooms_bench {

// Bench-only: any "bot:N" ticket is player N. Never wired into a real server.
class BotTickets : public server::rooms::TicketCheck {
 public:
  std::optional<server::rooms::TicketClaims> Check(std::string_view ticket,
                                                   std::string* why) override {
    if (ticket.substr(0, 4) != "bot:") {
      *why = "not a bot ticket";
      return std::nullopt;
    }
    return server::rooms::TicketClaims{.playerId = std::string(ticket),
                                       .nickname = "Bot" + std::string(ticket.substr(4))};
  }
};

// Seconds of CPU a thread has used.
inline double ThreadCpuSeconds(std::thread::native_handle_type thread) {
  clockid_t clock;
  if (pthread_getcpuclockid(thread, &clock) != 0) return 0;
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline std::int64_t SteadyMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Each rooms' bots are driven by a few threads, each its own share of the rooms.
inline int DriverThreads(int rooms) { return rooms < 12 ? rooms : 12; }

}  // namespace rooms_bench
