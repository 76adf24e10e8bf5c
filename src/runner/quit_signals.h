#pragma once
// SIGINT, SIGTERM and SIGHUP ask the game to quit as closing its window would: the
// handler only records the signal, and the frame loop that polls it runs the normal
// quit (Session::Quit, which writes the profile). A second signal of the same kind
// ends the program at once, for a game that no longer reaches its frame loop.
namespace runner {

// Installs the handlers; before the window is made, so that SDL keeps them.
void InstallQuitSignals();
// The quit signal received, or 0.
int PendingQuitSignal();

// The exit status of a run that a signal ended: 128 + its number, as a shell reports a
// program the signal killed.
constexpr int ExitStatusOfSignal(int signal) { return 128 + signal; }

}  // namespace runner
