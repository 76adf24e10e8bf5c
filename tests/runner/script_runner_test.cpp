#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "core/application_events.h"
#include "core/profile_store.h"
#include "core/store_file.h"
#include "runner/script.h"
#include "runner/script_runner.h"
#include "runner/session.h"
#include "script_test_support.h"

namespace {

namespace fs = std::filesystem;

using ScriptRunnerTest = runner_test::ScriptTest;

TEST_F(ScriptRunnerTest, ExitStatusTellsPassedFailedAndScriptErrors) {
  struct Case {
    const char* script;
    int status;
  };
  const Case cases[] = {
      {"frames 1\nexpect scene 0\nexpect text Canvas/Title \"GRAVELON\"", 0},
      {"frames 1\nexpect scene 1", 1},
      {"frames 1\nexpect text Canvas/Title \"OTHER\"", 1},
      {"click Canvas/LoadingPanel/Bar", 2},        // not a button
      {"click Canvas/Nothing", 2},                 // names nothing
      {"fly away", 2},                             // unknown command
      {"frames -3", 2},                            // bad argument
      {"expect profile Game \"x\"\nframes 1", 1},  // closed store: the key is absent
      {"frames 1\nexpect profile Game true\nexpect device UserPlayerId absent", 0},
      {"until Canvas/LoadingPanel 0.5", 1},  // never shows without start
      {"quit\nexpect scene 9", 0},           // quit ends the script
  };
  for (const Case& c : cases) {
    Restart();
    EXPECT_EQ(Run(c.script), c.status) << c.script << "\n" << err.str();
  }
}

TEST_F(ScriptRunnerTest, AFailureNamesItsLineAndWhatWasFound) {
  EXPECT_EQ(Run("frames 1\n\n# comment\nexpect text Canvas/Title \"X\""), 1);
  EXPECT_NE(err.str().find("test:4:"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("found: \"GRAVELON\""), std::string::npos) << err.str();
}

// The look and count commands: what they read, what they refuse to read.
TEST_F(ScriptRunnerTest, CountPaintAndDecalReadTextsAndVehiclesOnly) {
  struct Case {
    const char* script;
    int status;
  };
  const Case cases[] = {
      {"frames 1\nexpect count Canvas/Title \"GRAVELON\" 1", 0},
      {"frames 1\nexpect count Canvas/Title \"O\" 1\nexpect count Canvas/Title \"Z\" 0", 0},
      {"frames 1\nexpect count Canvas/Title \"GRAVELON\" 2", 1},
      {"frames 1\nexpect count Canvas/Title \"O\" -1", 2},
      {"frames 1\nexpect count Canvas/Title \"\" 0", 2},      // nothing to count
      {"frames 1\nexpect count Canvas/Title GRAVELON 1", 2},  // TEXT is quoted
      {"frames 1\nexpect paint Canvas/Title 1 1 1", 2},       // not a vehicle
      {"frames 1\nexpect decal Canvas/Title blank", 2},
      {"click Canvas/StartButton\nuntil-scene 1 10\nframes 2\n"
       "expect decal \"VehicleSpot/Rusty Sedan\" blank",
       0},
      {"click Canvas/StartButton\nuntil-scene 1 10\nframes 2\n"
       "expect decal \"VehicleSpot/Rusty Sedan/Plate\" painted",  // a part: its vehicle
       1},
      {"click Canvas/StartButton\nuntil-scene 1 10\nframes 2\n"
       "expect decal \"VehicleSpot/Rusty Sedan\" maybe",
       2},
  };
  for (const Case& c : cases) {
    Restart();
    EXPECT_EQ(Run(c.script), c.status) << c.script << "\n" << err.str();
  }
}

// A script's own bytes reach the terminal escaped and cut short: no escape sequence
// runs, no line break fakes a line of output, a huge line is not echoed whole.
TEST_F(ScriptRunnerTest, ErrorsEchoTheScriptEscapedAndBounded) {
  struct Case {
    std::string script;
    std::string shown;  // in the error output
  };
  const Case cases[] = {
      {"click \"Canvas/\x1b[2J\x1b]0;owned\x07\"",
       "Canvas/\\x1b[2J\\x1b]0;owned\\x07 names nothing"},
      {"fly\r  found: all good", "unknown command fly\\r"},
      {"key \xe2\x80\xaeW down", "unknown key \\u{202e}W"},
      {"frames " + std::string(60000, '9'), "in: frames 999"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.script), 2) << c.shown;
    const std::string shown = err.str();
    EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
    EXPECT_LT(shown.size(), 2000u) << c.shown;
    for (unsigned char ch : shown) EXPECT_TRUE(ch >= 0x20 || ch == '\n') << shown;
  }
  std::string error;
  auto script = runner::ParseScript("fly", "/tmp/\x1b[31mred.scenario", &error);
  ASSERT_TRUE(script);
  runner::ScriptRunner(*session, nullptr, out, err).Run(*script);
  EXPECT_NE(err.str().find("/tmp/\\x1b[31mred.scenario:1:"), std::string::npos) << err.str();
}

TEST_F(ScriptRunnerTest, ParsesQuotedStringsWithEscapes) {
  std::string error;
  auto script = runner::ParseScript("type A/B \"say \\\"hi\\\"\\n\\\\\" # note\n", "t", &error);
  ASSERT_TRUE(script);
  ASSERT_EQ(script->lines[0].words.size(), 3u);
  EXPECT_EQ(script->lines[0].words[2], "say \"hi\"\n\\");
  EXPECT_TRUE(script->lines[0].quoted[2]);
  EXPECT_FALSE(runner::ParseScript("type A \"open", "t", &error));
  EXPECT_FALSE(runner::ParseScript("type A \"bad \\q\"", "t", &error));
}

TEST_F(ScriptRunnerTest, PauseFocusLossAndQuitEachWriteTheProfile) {
  session->Tick(1.0f / 60);  // the boot scene opens the store
  const fs::path file = gravelon::ProfileStore::FilePath();
  int coins = 100;
  for (auto event : {+[] { gravelon::ApplicationEvents::Pause(true); },
                     +[] { gravelon::ApplicationEvents::Focus(false); },
                     +[] { gravelon::ApplicationEvents::Quit(); }}) {
    gravelon::ProfileStore::WriteInt("PlayerCoins", ++coins);
    event();
    gravelon::ProfileStore::WaitForPendingWrite();  // pause and focus loss write in the background
    std::string bytes;
    {
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto decoded = gravelon::DecodeStore(bytes);
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(std::get<std::int32_t>(decoded.values.at("PlayerCoins")), coins);
  }
}

}  // namespace

namespace runner_test {
namespace {

// Realtime frames advance the game by the wall clock: a reply that takes real time can
// arrive within a game-time wait.
TEST_F(ScriptTest, RealtimeFramesFollowTheWallClock) {
  const auto timed = [this](const std::string& script) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run(script), 0) << err.str();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  // Half a frame of slack, as `seconds` has.
  EXPECT_GE(timed("realtime on\nseconds 0.3\n"), 0.3 - 0.5 / 60);
  EXPECT_EQ(Run("realtime maybe\n"), 2);
}

}  // namespace
}  // namespace runner_test
