/*
 * Keeps a list of named reset functions and a session counter; BeginSession raises the counter and
 * then runs the list.
 */
#include "engine/session_resets.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "engine/log.h"

namespace engine {
namespace {

struct Entry {
  std::string name;
  std::function<void()> reset;
};

// Built on first use: registrations run during static initialisation, in any order.
std::vector<Entry>& Registry() {
  static std::vector<Entry> entries;
  return entries;
}

std::atomic<std::uint64_t> g_session{1};

}  // namespace

bool SessionResets::Add(std::string_view name, std::function<void()> reset) {
  auto& entries = Registry();
  if (std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; })) {
    log::Error("the session reset \"{}\" is registered twice; the first one is kept", name);
    return true;
  }
  entries.push_back({std::string(name), std::move(reset)});
  return true;
}

void SessionResets::BeginSession() {
  // Raised before the resets run, so a reset that calls current() sees the new number.
  g_session.fetch_add(1);
  // A reset must not call Add, which could reallocate the vector walked here.
  for (const Entry& e : Registry()) e.reset();
}

std::uint64_t SessionResets::current() { return g_session.load(); }

}  // namespace engine
