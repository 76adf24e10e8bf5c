#pragma once
// One run of the game: the engine with every scene registered, the data folder, the
// random seed and the link handler, booted into scene 0.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/engine.h"

namespace runner {

// The program's name and version for the engine (the data folder's name, the boot
// scene's version). Sessions set it; the command line sets it before reading any path.
void IdentifyGame();

struct SessionOptions {
  std::optional<std::filesystem::path> dataDir;  // default: the XDG data folder
  std::uint32_t seed = 0;
  bool headless = true;  // links are recorded, not opened
  // The accounts server ("https://host:port"); empty: gravelon.toml's [online] server,
  // else the embedded one (runner/embedded_server/embedded_server.h).
  std::string server = {};
  // The embedded server's room timings in milliseconds, 0 for its defaults: the silence
  // after which a link is dropped, and how long a lost seat waits to be resumed.
  int embeddedRoomPeerTimeoutMs = 0;
  int embeddedRoomSeatGraceMs = 0;
};

class Session {
 public:
  explicit Session(const SessionOptions& options);
  ~Session();

  engine::Engine& engine() { return *engine_; }
  // One frame of `dt` seconds.
  void Tick(float dt) { engine_->Tick(dt); }
  // The application quits: its quit event runs and the profile is written.
  void Quit();

 private:
  std::unique_ptr<engine::Engine> engine_;
  bool quit_ = false;
};

}  // namespace runner
