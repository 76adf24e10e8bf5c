// A windowed game with no server configured looks for one on this machine's shared port:
// it signs in against a compatible server already answering there, and otherwise hosts
// one there itself until it quits. The shared port is moved for the test
// (GRAVELON_LOCAL_SERVER_PORT) so that parallel runs and a player's own server never
// meet. Run under Xvfb by the windowed runner test (tests/runner/CMakeLists.txt).
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "account/account_credentials.h"
#include "game_process.h"
#include "support/loopback_ports.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kToSignInPanel =
    "realtime on\nframes 30\nclick Canvas/StartButton\nuntil-scene 1 15\nframes 2\n"
    "click Canvas/TopBar/ProfileButton\nuntil Canvas/Panels/Profile/SignIn 10\n";

using gravelon::testing::FreePort;
using gravelon::testing::ServiceAt;

class WindowedLocalServer : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("GRAVELON_WINDOWED_RUNNER"))
      GTEST_SKIP() << "run under Xvfb with GRAVELON_WINDOWED_RUNNER=1";
    dir_ = fs::temp_directory_path() / ("gravelon-local-server-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "config");
    // Nothing of the player's own: no gravelon.toml, no $XDG_DATA_HOME/gravelond.
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir_ / "xdg-data").c_str(), 1);
  }
  void TearDown() override {
    if (server_ > 0) {
      ::kill(server_, SIGTERM);
      ::waitpid(server_, nullptr, 0);
    }
    ::unsetenv("GRAVELON_LOCAL_SERVER_PORT");
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // A gravelond of this build on a free port; its port.
  int StartServer() {
    const fs::path portFile = dir_ / "gravelond.port";
    const std::string data = (dir_ / "server-data").string(), port = portFile.string();
    server_ = ::fork();
    if (server_ == 0) {
      ::execl(GRAVELOND_BINARY, GRAVELOND_BINARY, "--port", "0", "--no-rooms", "--data",
              data.c_str(), "--port-file", port.c_str(), "--log-level", "warn", nullptr);
      ::_exit(127);
    }
    const auto due = std::chrono::steady_clock::now() + 20s;
    int bound = 0;
    while (bound == 0 && std::chrono::steady_clock::now() < due) {
      std::this_thread::sleep_for(20ms);
      std::ifstream(portFile) >> bound;
    }
    return bound;
  }

  runner_test::GameProcess StartGame(int sharedPort, const std::string& script) {
    ::setenv("GRAVELON_LOCAL_SERVER_PORT", std::to_string(sharedPort).c_str(), 1);
    std::ofstream(dir_ / "play.scenario") << script;
    return runner_test::GameProcess({"--data-dir", (dir_ / "game").string(), "--seed", "1",
                                     "--script", (dir_ / "play.scenario").string()},
                                    dir_ / "game-stderr.txt");
  }

  fs::path dir_;
  pid_t server_ = -1;
};

TEST_F(WindowedLocalServer, AServerAlreadyAnsweringOnTheSharedPortIsTheOneUsed) {
  const int port = StartServer();
  ASSERT_GT(port, 0) << "gravelond did not start";
  auto game = StartGame(port, std::string(kToSignInPanel) +
                                  "click Canvas/Panels/Profile/SignIn/Anonymous\n"
                                  "until-scene 0 15\nexpect device UserAuthenticated true\n");
  ASSERT_TRUE(game.started());
  ASSERT_EQ(game.ExitCode(120s), 0) << game.err();

  // The game's session is one the running server gave out.
  const auto secrets =
      gravelon::AccountCredentials(dir_ / "game" / gravelon::AccountCredentials::kFileName).Load();
  ASSERT_FALSE(secrets.sessionToken.empty());
  httplib::Client client("127.0.0.1", port);
  auto me = client.Get("/v1/me", {{"Authorization", "Bearer " + secrets.sessionToken}});
  ASSERT_TRUE(me);
  EXPECT_EQ(me->status, 200);
  EXPECT_EQ(nlohmann::json::parse(me->body, nullptr, false).value("playerId", ""),
            secrets.playerId);
  EXPECT_FALSE(fs::exists(dir_ / "xdg-data" / "gravelond")) << "the game hosted none itself";
}

TEST_F(WindowedLocalServer, WithNoneAnsweringTheGameHostsOneThereUntilItQuits) {
  const int port = FreePort();
  ASSERT_EQ(ServiceAt(port), "");
  auto game = StartGame(port, std::string(kToSignInPanel) + "dump profile\nseconds 60\n");
  ASSERT_TRUE(game.started());
  // The hosted server logs on standard output too: the profile's dump says the sign-in
  // panel is up, and so the server behind it.
  const auto due = std::chrono::steady_clock::now() + 90s;
  while (game.out().find("PlayerCoins") == std::string::npos &&
         std::chrono::steady_clock::now() < due)
    if (!game.WaitForOutput(1s)) std::this_thread::sleep_for(10ms);  // or it ended
  ASSERT_NE(game.out().find("PlayerCoins"), std::string::npos) << game.err();
  EXPECT_EQ(ServiceAt(port), "gravelond") << game.err();
  EXPECT_TRUE(fs::exists(dir_ / "xdg-data" / "gravelond")) << "its data where gravelond keeps it";

  ::kill(game.pid(), SIGTERM);  // the player closes the game
  game.Wait(60s);
  EXPECT_EQ(ServiceAt(port), "") << "the hosted server stopped with the game";
}

}  // namespace
