// A quit signal runs the game's normal quit: the profile is written, and the exit
// status says which signal ended the run.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/store_file.h"
#include "game_process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class QuitSignals : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("gravelon-signals-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Boots, says so on standard output, then waits far longer than the test does.
    std::ofstream(dir / "wait.scenario") << "frames 3\ndump profile\nseconds 9000\n";
  }
  void TearDown() override { fs::remove_all(dir); }

  // Starts the game, signals it once it has booted, and checks what it left behind.
  void SignalAfterBoot(bool windowed, int signal) {
    SCOPED_TRACE((windowed ? "windowed, signal " : "headless, signal ") + std::to_string(signal));
    const fs::path data = dir / ("data-" + std::to_string(signal));
    std::vector<std::string> args = {"--data-dir", data.string(), "--seed",
                                     "1",          "--script",    (dir / "wait.scenario").string()};
    if (!windowed) args.insert(args.begin(), "--headless");
    runner_test::GameProcess game(args, dir / "stderr.txt");
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.WaitForOutput(60s)) << game.err();
    ::kill(game.pid(), signal);
    const int status = game.Wait(60s);
    ASSERT_GE(status, 0) << "the game did not end after the signal";
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status) << "\n" << game.err();
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal) << game.err();

    std::ifstream in(data / "user.bin", std::ios::binary);
    ASSERT_TRUE(in) << "no profile was written";
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const auto decoded = gravelon::DecodeStore(bytes);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_TRUE(decoded.values.contains("Game")) << "the boot scene's first-run mark";
  }

  fs::path dir;
};

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

TEST_F(QuitSignals, HeadlessQuitsNormally) {
  for (int signal : kQuitSignals) SignalAfterBoot(false, signal);
}

// Run with a display by the windowed test (tests/runner/CMakeLists.txt, under Xvfb).
TEST_F(QuitSignals, WindowedQuitsNormally) {
  if (!std::getenv("GRAVELON_WINDOWED_RUNNER"))
    GTEST_SKIP() << "run under Xvfb with GRAVELON_WINDOWED_RUNNER=1";
  for (int signal : kQuitSignals) SignalAfterBoot(true, signal);
}

}  // namespace
