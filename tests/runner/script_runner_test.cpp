#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/application_events.h"
#include "core/profile_store.h"
#include "core/store_file.h"
#include "runner/script.h"
#include "runner/script_runner.h"
#include "runner/session.h"

namespace {

namespace fs = std::filesystem;

class ScriptRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("gravelon-runner-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    session = std::make_unique<runner::Session>(runner::SessionOptions{dir, 1, true});
  }
  void TearDown() override {
    session.reset();
    fs::remove_all(dir);
  }
  int Run(const std::string& text) {
    std::string error;
    auto script = runner::ParseScript(text, "test", &error);
    if (!script) return -1;
    out.str("");
    err.str("");
    runner::ScriptRunner r(*session, nullptr, out, err);
    return r.Run(*script);
  }

  fs::path dir;
  std::unique_ptr<runner::Session> session;
  std::ostringstream out, err;
};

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
    TearDown();
    SetUp();
    EXPECT_EQ(Run(c.script), c.status) << c.script << "\n" << err.str();
  }
}

TEST_F(ScriptRunnerTest, AFailureNamesItsLineAndWhatWasFound) {
  EXPECT_EQ(Run("frames 1\n\n# comment\nexpect text Canvas/Title \"X\""), 1);
  EXPECT_NE(err.str().find("test:4:"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("found: \"GRAVELON\""), std::string::npos) << err.str();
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
