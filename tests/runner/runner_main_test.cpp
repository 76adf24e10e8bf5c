// The game's command line as runner::Main reads it.
#include "runner/runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class RunnerMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("gravelon-main-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "one.scenario") << "frames 1\n";
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the command line `args` (after the program name) with a window factory that
  // records what it was asked for and then makes no window.
  int Main(std::vector<std::string> args) {
    args.insert(args.begin(), "gravelon");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    window.reset();
    return runner::Main(static_cast<int>(argv.size()), argv.data(),
                        [this](runner::Session&, const runner::WindowRequest& request) {
                          window = request;
                          return nullptr;
                        });
  }

  fs::path dir;
  std::optional<runner::WindowRequest> window;
};

TEST_F(RunnerMainTest, OnlyLivePlayAsksForAPacedWindow) {
  const std::string script = (dir / "one.scenario").string();
  const std::string data = (dir / "data").string();
  struct Case {
    std::vector<std::string> args;
    bool paced;
  };
  const Case cases[] = {
      {{"--data-dir", data}, true},
      {{"--data-dir", data, "--script", script}, false},
      {{"--data-dir", data, "--script=" + script}, false},
      {{"--script", script, "--data-dir", data, "--verbose"}, false},
  };
  for (const Case& c : cases) {
    Main(c.args);
    ASSERT_TRUE(window) << c.args.size();
    EXPECT_EQ(window->paced, c.paced) << c.args.back();
  }
  Main({"--headless", "--data-dir", data, "--script", script});
  EXPECT_FALSE(window) << "a headless run opens no window";
}

// An empty folder name is refused, not taken as the default folder (the player's saves).
TEST_F(RunnerMainTest, AnEmptyDataFolderIsRefused) {
  const std::string script = (dir / "one.scenario").string();
  for (auto args : {std::vector<std::string>{"--data-dir", "", "--script", script},
                    std::vector<std::string>{"--data-dir=", "--headless", "--script", script}}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(Main(args), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("--data-dir names no folder"),
              std::string::npos);
    EXPECT_FALSE(window) << "refused before any window or session";
  }
}

}  // namespace
