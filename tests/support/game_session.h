#pragma once
// The whole game run headless, for the tests of a lower layer that need it booted (its
// scenes, their dialogs and managers). The header shows only the engine, so such a test
// still includes nothing above its own layer; gravelon_test_game brings the rest.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/engine.h"

namespace runner {
class Session;
}

namespace gravelon::testing {

class GameSession {
 public:
  // Boots scene 0 with `dataDir` as the data folder; links are recorded, not opened.
  explicit GameSession(const std::filesystem::path& dataDir, std::uint32_t seed = 1);
  ~GameSession();

  engine::Engine& engine();
  // One frame of `dt` seconds.
  void Tick(float dt);
  // The application quits: its quit event runs and the profile is written.
  void Quit();

 private:
  std::unique_ptr<runner::Session> session_;
};

}  // namespace gravelon::testing
