#pragma once
// Process-wide state that every game session must find at its defaults: settings, the
// stores, services, the main-thread queue, the `manage` pointers. Each piece registers
// its own reset once, next to its definition,
//   [[maybe_unused]] const bool kSessionReset =
//       engine::SessionResets::Add("render settings", [] { ... });
// and whoever starts a session (runner::Session, a test fixture) calls BeginSession,
// so a session starts clean by construction rather than by a list someone keeps.
#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {

class SessionResets {
 public:
  // Registers `reset` under `name`; answers true so that the call can initialise a
  // constant. A name registered twice keeps its first reset (and logs an error).
  static bool Add(std::string_view name, std::function<void()> reset);
  // Ends the running session and starts the next one: a new session number, then every
  // reset, in the order they were registered. Main thread only.
  static void BeginSession();
  // The running session's number: 1 until the first BeginSession. Any thread.
  static std::uint64_t current();
};

}  // namespace engine
