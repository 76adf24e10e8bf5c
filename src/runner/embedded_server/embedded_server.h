#pragma once
// The accounts server (and the room service beside it: UDP 47111 windowed, any free port
// headless) a game uses when none is configured. A windowed game first looks for one on
// this machine (127.0.0.1:47110, or the port in $GRAVELON_LOCAL_SERVER_PORT, the rooms on
// the next port) and uses it when it speaks a compatible protocol, so that a second game on
// the same machine meets the first; otherwise it hosts one there itself, with its data in
// $XDG_DATA_HOME/gravelond. A headless run always hosts its own on port 0 under its data
// folder, so parallel runs never meet. A hosted
// server runs on threads of its own until Stop() or the end of the process.
#include <filesystem>
#include <optional>
#include <string>

namespace runner {

struct EmbeddedServerOptions {
  bool headless = true;
  std::filesystem::path dataDir;  // the game's data folder (headless: the server's is inside)
  int roomPeerTimeoutMs = 0;      // 0: the server's default
  int roomSeatGraceMs = 0;        // 0: the server's default
};

class EmbeddedServer {
 public:
  // The URL of the server to use, or nullopt with the reason in `error`.
  static std::optional<std::string> Find(const EmbeddedServerOptions& options, std::string* error);
  // Stops a server this process hosts; nothing when it hosts none.
  static void Stop();
};

}  // namespace runner
