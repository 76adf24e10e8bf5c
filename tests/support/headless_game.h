#pragma once
// The real game run headless in a fresh data folder, past the boot scene's first frame
// (which opens the profile). Tests derive from it and load the scene they need.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/game_session.h"

namespace gravelon::testing {

class HeadlessGameTest : public ::testing::Test {
 protected:
  // `folder` names the temporary data folder (the process id is added so parallel test
  // runs do not share it); `frameSeconds` is the length of each frame Frames() runs.
  HeadlessGameTest(std::string folder, float frameSeconds)
      : folder_(std::move(folder)), frameSeconds_(frameSeconds) {}

  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / (folder_ + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    session = std::make_unique<GameSession>(dir, 1);
    Frames(1);  // the boot scene opens the profile
  }
  void TearDown() override {
    session.reset();
    std::filesystem::remove_all(dir);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) session->Tick(frameSeconds_);
  }

  std::filesystem::path dir;
  std::unique_ptr<GameSession> session;

 private:
  std::string folder_;
  float frameSeconds_;
};

}  // namespace gravelon::testing
