#include "runner/quit_signals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace runner {
namespace {

volatile std::sig_atomic_t g_pending = 0;

// Async-signal-safe: one store to a sig_atomic_t.
void Record(int signal) { g_pending = signal; }

}  // namespace

void InstallQuitSignals() {
  struct sigaction action {};
  action.sa_handler = Record;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND: the default action is back after the first signal, so a second one
  // stops a game that is stuck.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

int PendingQuitSignal() { return g_pending; }

}  // namespace runner
