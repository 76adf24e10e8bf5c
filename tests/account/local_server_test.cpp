// A windowed game with no server configured uses the accounts server on this machine's
// shared port (moved for the test with GRAVELON_LOCAL_SERVER_PORT), or hosts one there. Its
// look at the port runs beside the frames, and a server that failed or went away is looked
// for again at the next account action: once the port is free, the game hosts its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "account/account_server.h"
#include "account/user_service.h"
#include "core/device_store.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "runner/session.h"
#include "server/config/server_config.h"
#include "server/room_host/hosted_server.h"
#include "settings/game_config.h"
#include "support/expected_errors.h"
#include "support/last_dialog.h"
#include "support/loopback_ports.h"
#include "support/run_until.h"

namespace gravelon::account_test {
namespace {

namespace fs = std::filesystem;

using gravelon::testing::FreePort;
using gravelon::testing::LoopbackSocket;
using gravelon::testing::ServiceAt;

bool Shown(engine::Entity* panel) { return panel && panel->active(); }

class LocalServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("gravelon-local-accounts-" + std::to_string(::getpid()) +
                                        "-" + std::to_string(std::random_device()()));
    fs::create_directories(dir_ / "config");
    // Nothing of the player's own: no gravelon.toml, no $XDG_DATA_HOME/gravelond.
    ::setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir_ / "xdg-data").c_str(), 1);
    GameConfig::Reload();
    engine::log::ClearCapture();
  }
  void TearDown() override {
    session_.reset();
    otherGame_.Stop();
    ::unsetenv("GRAVELON_LOCAL_SERVER_PORT");
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_DATA_HOME");
    GameConfig::Reload();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Another windowed game's server on `port`, with the data every game on the machine uses.
  void StartOtherGamesServer(int port) {
    server::ServerConfig config;
    config.listenAddress = "127.0.0.1";
    config.port = port;
    config.rooms.port = 0;
    config.threads = 2;
    // Quitting does not wait out the game's kept-alive link for long.
    config.keepAliveSeconds = 1;
    config.dataDir = server::DefaultDataDir();
    auto started = ::server::room_host::StartHostedServer({.config = config});
    ASSERT_TRUE(started) << started.error().message;
    otherGame_ = std::move(started.value());
  }

  // A windowed game with no server configured and its shared port at `port`, in the
  // garage: its account service.
  UserService& StartWindowedGame(int port) {
    ::setenv("GRAVELON_LOCAL_SERVER_PORT", std::to_string(port).c_str(), 1);
    session_ = std::make_unique<runner::Session>(
        runner::SessionOptions{.dataDir = dir_ / "game", .seed = 1, .headless = false});
    Frames(2);
    engine::Scenes::Load(1);
    Frames(2);
    EXPECT_NE(UserService::manage, nullptr);
    return *UserService::manage;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) session_->Tick(1.0f / 60);
  }
  bool RunUntil(const std::function<bool()>& done, float seconds = 15) {
    return gravelon::testing::RunUntil(*session_, done, seconds);
  }

  fs::path dir_;
  std::unique_ptr<runner::Session> session_;
  ::server::room_host::HostedServer otherGame_;
};

TEST_F(LocalServerTest, AServerThatWentAwayIsLookedForAgainAndTheGameThenHostsItsOwn) {
  const int port = FreePort();
  StartOtherGamesServer(port);
  UserService& service = StartWindowedGame(port);
  service.CheckCachedUserAsync();
  ASSERT_TRUE(RunUntil([&] { return Shown(service.panels.signin.panel); }));
  EXPECT_EQ(AccountServer::ClientUrl(), "http://127.0.0.1:" + std::to_string(port));

  // The other game quits just as the player signs in: the port is free again.
  otherGame_.Stop();
  service.SignInWithAnonymously();
  ASSERT_TRUE(RunUntil([] { return DeviceStore::ReadBool("UserAuthenticated", false); }))
      << gravelon::testing::LastDialog();
  EXPECT_TRUE(engine::log::Contains("hosting the accounts server on port " + std::to_string(port)));
  EXPECT_EQ(ServiceAt(port), "gravelond");
}

TEST_F(LocalServerTest, AHeldRoomsPortIsNamedAsTheUdpOneAndTheRoomsTakeAFreePort) {
  int port = FreePort();
  while (port >= 65535) port = FreePort();
  LoopbackSocket rooms(SOCK_DGRAM, port + 1);
  ASSERT_TRUE(rooms.bound());
  UserService& service = StartWindowedGame(port);
  service.CheckCachedUserAsync();
  ASSERT_TRUE(RunUntil([&] { return Shown(service.panels.signin.panel); }));
  EXPECT_TRUE(engine::log::Contains("UDP port " + std::to_string(port + 1) + " is taken"));
  EXPECT_FALSE(engine::log::Contains("TCP port " + std::to_string(port) + " is taken"));
  EXPECT_EQ(ServiceAt(port), "gravelond");
}

TEST_F(LocalServerTest, AProgramThatHoldsThePortSilentlyNeverHoldsUpAFrameAndIsNamed) {
  LoopbackSocket silent(SOCK_STREAM, 0, true);  // takes connections, answers none
  const int port = silent.port();
  UserService& service = StartWindowedGame(port);
  testsupport::ExpectErrorLog();
  service.CheckCachedUserAsync();
  // The look at the port waits out its timeout on a thread of its own: when the call
  // returns nothing of its outcome is known, and the frames go on meanwhile.
  EXPECT_FALSE(engine::log::Contains("accounts are unavailable"));
  EXPECT_EQ(gravelon::testing::LastDialog(), "");
  ASSERT_TRUE(RunUntil([&] { return Shown(service.panels.failed.panel); }));
  EXPECT_TRUE(engine::log::Contains("TCP port " + std::to_string(port) + " is taken"));
  EXPECT_FALSE(engine::log::Contains("UDP port " + std::to_string(port + 1) + " is taken"))
      << "the rooms' port was free";

  // The program goes away: the next account action looks again and hosts a server there.
  silent.Close();
  service.CheckCachedUserAsync();
  ASSERT_TRUE(RunUntil([&] { return Shown(service.panels.signin.panel); }));
  EXPECT_EQ(ServiceAt(port), "gravelond");
}

}  // namespace
}  // namespace gravelon::account_test
