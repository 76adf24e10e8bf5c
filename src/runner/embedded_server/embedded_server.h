#pragma once
// The accounts server (and the room service beside it: UDP 47111 windowed, any free port
// headless) a game uses when none is configured. A windowed game first looks for one on
// this machine (127.0.0.1:47110, or the port in $GRAVELON_LOCAL_SERVER_PORT, the rooms on
// the next port) and uses it when it speaks a compatible protocol, so that a second game on
// the same machine meets the first; otherwise it hosts one there itself, with its data in
// $XDG_DATA_HOME/gravelond. The look runs on a thread of its own (a program that holds the
// port and never answers costs it its timeout, never a frame). A headless run always hosts
// its own on port 0 under its data folder, at once, so parallel runs never meet. A hosted
// server runs on threads of its own until Stop() or the end of the process.
#include <filesystem>
#include <string>

#include "engine/task.h"

namespace runner {

struct EmbeddedServerOptions {
  bool headless = true;
  std::filesystem::path dataDir;  // the game's data folder (headless: the server's is inside)
  int roomPeerTimeoutMs = 0;      // 0: the server's default
  int roomSeatGraceMs = 0;        // 0: the server's default
};

class EmbeddedServer {
 public:
  // The URL of the server to use, or a failure saying why; main thread. Ended at once
  // headless or when this process hosts one; a windowed game's look ends in a later
  // frame, and a call while one is under way shares it. Each call after a failed look
  // looks again, so a port that has come free since is taken.
  static engine::Task<std::string> Find(const EmbeddedServerOptions& options);
  // Waits for a look under way, then stops a server this process hosts.
  static void Stop();
};

}  // namespace runner
