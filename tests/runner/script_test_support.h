#pragma once
// A fresh game session on a temporary data folder, and a way to play a script in it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "runner/script.h"
#include "runner/script_runner.h"
#include "runner/session.h"

namespace runner_test {

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir =
        std::filesystem::temp_directory_path() / ("gravelon-runner-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    session = std::make_unique<runner::Session>(runner::SessionOptions{dir, 1, true});
  }
  void TearDown() override {
    session.reset();
    std::filesystem::remove_all(dir);
  }
  // A new session, as a new run of the game would have.
  void Restart() {
    TearDown();
    SetUp();
  }
  // The exit status of the script, or -1 when it does not parse.
  int Run(const std::string& text) {
    std::string error;
    auto script = runner::ParseScript(text, "test", &error);
    if (!script) return -1;
    out.str("");
    err.str("");
    runner::ScriptRunner r(*session, nullptr, out, err);
    return r.Run(*script);
  }

  std::filesystem::path dir;
  std::unique_ptr<runner::Session> session;
  std::ostringstream out, err;
};

}  // namespace runner_test
