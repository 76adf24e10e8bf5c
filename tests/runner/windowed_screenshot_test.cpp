// `screenshot FILE` in a real window: a written PNG is whole, a failed one is reported
// (exit 1) and leaves nothing behind, and no folder is made that the script did not ask
// for. Run under Xvfb by the windowed runner test (tests/runner/CMakeLists.txt).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "game_process.h"

namespace {

namespace fs = std::filesystem;

class WindowedScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("GRAVELON_WINDOWED_RUNNER"))
      GTEST_SKIP() << "run under Xvfb with GRAVELON_WINDOWED_RUNNER=1";
    dir = fs::temp_directory_path() / ("gravelon-shot-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (!dir.empty()) fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(WindowedScreenshot, AFailedWriteIsReportedAndLeavesNoFileOrFolder) {
  struct Case {
    fs::path file;
    long fileSizeLimit;  // bytes; the boot screen's PNG is some 45 KB
    int status;
    const char* message;  // in the error output; "" for none
  };
  const Case cases[] = {
      {dir / "boot.png", 0, 0, ""},
      {"/dev/full", 0, 1, "cannot write /dev/full: No space left on device"},
      {dir / "cut.png", 16 * 1024, 1, "File too large"},
      {dir / "missing" / "sub" / "x.png", 0, 1, "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    const fs::path script = dir / "shot.scenario";
    std::ofstream(script) << "frames 3\nscreenshot \"" << c.file.string() << "\"\n";
    runner_test::GameProcess game(
        {"--data-dir", (dir / "data").string(), "--seed", "1", "--script", script.string()},
        dir / "stderr.txt", {.fileSizeLimit = c.fileSizeLimit});
    EXPECT_EQ(game.ExitCode(std::chrono::seconds(120)), c.status) << game.err();
    EXPECT_NE(game.err().find(c.message), std::string::npos) << game.err();
    if (c.status == 0) {
      std::ifstream in(c.file, std::ios::binary);
      std::string head(8, '\0');
      in.read(head.data(), 8);
      EXPECT_EQ(head, "\x89PNG\r\n\x1a\n");
    } else if (c.file.string().starts_with(dir.string())) {
      EXPECT_FALSE(fs::exists(c.file));
    }
  }
  EXPECT_FALSE(fs::exists(dir / "missing")) << "a folder the script did not ask for";
  struct stat info {};
  EXPECT_TRUE(::stat("/dev/full", &info) == 0 && S_ISCHR(info.st_mode)) << "/dev/full is kept";
}

}  // namespace
