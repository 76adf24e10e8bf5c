// What a script may ask: a real file, lines of a sane length, frame times and waits
// that end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "game_process.h"
#include "runner/script.h"
#include "script_test_support.h"

namespace {

namespace fs = std::filesystem;
using ScriptLimitsTest = runner_test::ScriptTest;

TEST_F(ScriptLimitsTest, FrameTimesAndWaitsThatWouldNeverEndAreScriptErrors) {
  struct Case {
    const char* script;
    int status;
    const char* message;  // in the error output; "" for none
  };
  // The cap is on frames, not seconds: at dt 1, 1000001 seconds is one frame too many. At the
  // shortest frame time, 0.001, a wait of 0.1 s is about 100 frames and passes. A wait that is
  // allowed but runs out is a failed script (1), not a script error (2).
  const Case cases[] = {
      {"dt 1e-30\nseconds 1", 2, "a frame time is at least 0.001 s"},
      {"dt 0.0009", 2, "a frame time is at least 0.001 s"},
      {"dt 0", 2, "a frame time is at least"},
      {"dt 1.5", 2, "usage: dt S"},
      {"dt 0.001\nseconds 0.1\nexpect scene 0", 0, ""},
      {"seconds 1e30", 2, "more than 1000000 frames"},
      {"dt 1\nseconds 1000001", 2, "more than 1000000 frames"},
      {"until-scene 2 1e9", 2, "more than 1000000 frames"},
      {"until Canvas/Nothing 1e9", 2, "more than 1000000 frames"},
      {"until Canvas/Nothing 0.2", 1, "is not active after 0.2 s"},
  };
  for (const Case& c : cases) {
    // A fresh session keeps the frames played by one case from counting in the next.
    Restart();
    EXPECT_EQ(Run(c.script), c.status) << c.script << "\n" << err.str();
    // An empty message is found in any text, so for that case only the status decides.
    EXPECT_NE(err.str().find(c.message), std::string::npos) << c.script << "\n" << err.str();
  }
}

TEST(ScriptLimits, ALineLongerThanTheCapIsASyntaxError) {
  std::string error;
  // type A "xxx...": exactly the cap, then one byte more.
  const std::string atCap = "type A \"" + std::string(runner::kMaxScriptLineBytes - 9, 'x') + "\"";
  // The 9 bytes taken off the cap are the 8 of `type A "` and the closing quote, leaving 65527
  // times x.
  ASSERT_EQ(atCap.size(), runner::kMaxScriptLineBytes);
  EXPECT_TRUE(runner::ParseScript(atCap, "t", &error)) << error;
  EXPECT_FALSE(runner::ParseScript("frames 1\n" + atCap + " \n", "t", &error));
  EXPECT_EQ(error, "2: the line is longer than 65536 bytes");
}

// The game program given a script path that is no script file.
TEST(ScriptLimits, OnlyARegularReadableFileIsAScript) {
  const fs::path dir = fs::temp_directory_path() / ("gravelon-limits-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "a-folder");
  ::mkfifo((dir / "a-pipe").c_str(), 0600);
  {
    // The inner block closes the stream, so its bytes are in the file before the resize below.
    std::ofstream big(dir / "big.scenario");
    big << "frames 1\n";
  }
  // Growing the file fills it with zero bytes up to one past the cap. Its start is a valid script
  // line, so the size is what must get it refused.
  fs::resize_file(dir / "big.scenario", runner::kMaxScriptFileBytes + 1);
  struct Case {
    fs::path script;
    const char* reason;
  };
  // Opening a pipe without a writer normally blocks, and /dev/zero has no end, so a program that
  // read first and checked the file type later would hang here instead of exiting.
  const Case cases[] = {
      {dir / "a-folder", "is a folder, not a script file"},
      {"/dev/zero", "is not a regular file"},
      {dir / "a-pipe", "is not a regular file"},
      {dir / "missing.scenario", "No such file or directory"},
      {dir / "big.scenario", "is larger than 16 MiB"},
  };
  for (const Case& c : cases) {
    runner_test::GameProcess game(
        {"--headless", "--data-dir", (dir / "data").string(), "--script", c.script.string()},
        dir / "stderr.txt");
    EXPECT_EQ(game.ExitCode(std::chrono::seconds(30)), 2) << c.script;
    EXPECT_NE(game.err().find("cannot read the script " + c.script.string() + ": " + c.reason),
              std::string::npos)
        << game.err();
    // The refusal goes to the error output alone.
    EXPECT_EQ(game.out(), "") << c.script;
  }
  fs::remove_all(dir);
}

}  // namespace
