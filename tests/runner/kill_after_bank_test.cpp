// A player who is not signed in drives into the city, earns coins, goes back to the
// garage, then keeps collecting free coins; the game is killed (SIGKILL: no quit, no
// flush) at a random moment once the banked balance is on disk. Whenever it dies, the file
// is whole and no banked coin is lost. Each trial is one game process.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "core/atomic_file.h"
#include "core/store_file.h"
#include "game_process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GRAVELON_SLOW_BUILD 1
#endif
#endif
#ifdef GRAVELON_SLOW_BUILD
constexpr int kTrials = 10;  // the sanitizer run looks for memory faults, not for odds
#else
constexpr int kTrials = 50;
#endif

// A city visit that earns a score box (201 coins with seed 1), banked by the pause menu's
// way back to the garage; the device store is printed in the frame of the bank, to tell
// the test. Then free coins, each a save, and an idle garage until the kill.
constexpr std::int32_t kBanked = 30000 + 201;
std::string Script() {
  std::string script =
      "click Canvas/StartButton\n"
      "until-scene 1 10\n"
      "frames 1\n"
      "click Canvas/Panels/Garage/Play/StartButton\n"
      "until-scene 2 6\n"
      "frames 2\n"
      "seconds 0.3\n"
      "teleport @player -300 0.3 -241.75 90\n"
      "frames 3\n"
      "expect active Canvas/HUD/Events/ScoreBox\n"
      "click Canvas/HUD/PauseButton\n"
      "click Canvas/Pause/Garage\n"
      "expect profile PlayerCoins 30201\n"
      "dump device\n"
      "until-scene 1 10\n"
      "frames 1\n"
      "click Canvas/TopBar/CoinsButton\n"
      "frames 1\n"
      "realtime on\n";
  for (int i = 0; i < 40; ++i) script += "click Canvas/Panels/CoinsShop/Card/Free\nframes 2\n";
  return script + "seconds 9000\n";
}

// A profile with a few megabytes the game keeps but never reads, as decal images make it
// heavy, so that its saves take long enough for some kills to land in one.
std::string HeavyProfile() {
  std::string padding(4 << 20, 'Q');
  for (std::size_t i = 0; i < padding.size(); i += 7) padding[i] = 'A' + static_cast<char>(i % 26);
  return gravelon::EncodeStore(gravelon::StoreKind::Profile, {{"KillTestPadding", padding}});
}

// The int stored under `key` in the profile file, when the file reads and holds one.
std::optional<std::int32_t> StoredInt(const fs::path& file, const std::string& key) {
  auto bytes = gravelon::ReadWholeFile(file, nullptr);
  if (!bytes) return std::nullopt;
  auto decoded = gravelon::DecodeStore(*bytes, gravelon::StoreKind::Profile);
  if (!decoded.ok || !decoded.values.contains(key)) return std::nullopt;
  const auto* value = std::get_if<std::int32_t>(&decoded.values.at(key));
  return value ? std::optional(*value) : std::nullopt;
}

class KillAfterBank : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("gravelon-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "visit.scenario") << Script();
    heavy = HeavyProfile();
  }
  void TearDown() override { fs::remove_all(dir); }

  // `gravelon store check FILE`: its exit code and what it said.
  std::pair<int, std::string> Check(const fs::path& file) {
    runner_test::GameProcess tool({"store", "check", file.string()}, dir / "store.err");
    const int code = tool.ExitCode(30s);
    return {code, tool.out()};
  }

  fs::path dir;
  std::string heavy;
};

TEST_F(KillAfterBank, AKillAtAnyMomentAfterTheBankKeepsTheCoinsAndAWholeFile) {
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> delayMs(0, 400);
  std::chrono::steady_clock::duration slowestLanding{};
  int midWrite = 0;  // kills that found a save's temporary file being written
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const fs::path data = dir / "data";
    fs::remove_all(data);
    fs::create_directories(data);
    ASSERT_TRUE(gravelon::WriteFileAtomically(data / "user.bin", heavy, nullptr));
    runner_test::GameProcess game({"--headless", "--data-dir", data.string(), "--seed", "1",
                                   "--script", (dir / "visit.scenario").string()},
                                  dir / "game.err");
    ASSERT_TRUE(game.started());

    // The bank, as the game told it in the frame it happened.
    for (auto due = std::chrono::steady_clock::now() + 60s;
         game.out().find("StartingGameOnline") == std::string::npos &&
         std::chrono::steady_clock::now() < due;)
      game.WaitForOutput(1s);
    ASSERT_NE(game.out().find("StartingGameOnline"), std::string::npos)
        << "the game ended with status " << game.Wait(1s) << ":\n"
        << game.err();
    const auto bankedAt = std::chrono::steady_clock::now();

    // Nothing but the game's own saves can put it on disk: no quit, pause or focus loss.
    const fs::path profile = data / "user.bin";
    bool landed = false;
    while (!landed && std::chrono::steady_clock::now() - bankedAt < 20s) {
      landed = StoredInt(profile, "PlayerCoins").value_or(0) >= kBanked;
      if (!landed) std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(landed) << "the banked coins never reached " << profile;
    slowestLanding = std::max(slowestLanding, std::chrono::steady_clock::now() - bankedAt);

    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
    ::kill(game.pid(), SIGKILL);
    const int status = game.Wait(30s);
    ASSERT_TRUE(status >= 0 && WIFSIGNALED(status)) << "the game ended before the kill";

    for (const auto& entry : fs::directory_iterator(data))
      midWrite += entry.path().filename().string().starts_with("user.bin.tmp-");
    for (const char* name : {"user.bin", "device.prefs"}) {
      if (!fs::exists(data / name)) continue;
      const auto [code, text] = Check(data / name);
      EXPECT_EQ(code, 0) << name << ": " << text;
    }
    EXPECT_GE(StoredInt(profile, "PlayerCoins").value_or(0), kBanked);
  }
  std::cout << "slowest bank to reach the file: "
            << std::chrono::duration_cast<std::chrono::milliseconds>(slowestLanding).count()
            << " ms; kills during a save: " << midWrite << " of " << kTrials << "\n";
}

}  // namespace
