// One game per data folder: a second one stops before touching the first one's files.
#include "core/data_folder_lock.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/store_test_support.h"

namespace gravelon {
namespace {

using store_test::StoreTest;

class DataFolderLockTest : public StoreTest {};

TEST_F(DataFolderLockTest, OnlyOneHolderAtATimeAndTheLockIsFreedWithItsHolder) {
  std::string error;
  // Starting from true makes the check below prove that a successful Take sets the flag to false,
  // rather than leaving it alone.
  bool held = true;
  auto first = DataFolderLock::Take(folder(), &error, &held);
  ASSERT_TRUE(first) << error;
  EXPECT_FALSE(held);

  // Both calls come from one process, so the lock has to refuse a second holder there too, not
  // just one in another process.
  EXPECT_FALSE(DataFolderLock::Take(folder(), &error, &held));
  EXPECT_TRUE(held);
  EXPECT_NE(error.find("already running with the data folder " + folder().string()),
            std::string::npos)
      << error;
  // A subfolder is a data folder of its own, free even while its parent is held.
  EXPECT_TRUE(DataFolderLock::Take(folder() / "other", &error, &held)) << error;

  first.reset();
  EXPECT_TRUE(DataFolderLock::Take(folder(), &error, &held)) << error;
}

// The game itself, started on a folder another game holds.
TEST_F(DataFolderLockTest, ASecondGameOnTheSameFolderExitsWithItsOwnStatusAndTouchesNothing) {
  std::string error;
  auto running = DataFolderLock::Take(folder(), &error);
  ASSERT_TRUE(running) << error;
  // Opening a profile clears files with this prefix, so finding it unchanged at the end shows that
  // the second game stopped before that point.
  WriteRaw("user.bin.tmp-1", "the running game's save in progress");
  const auto errFile = folder() / "stderr.txt";
  const std::string command = std::string(GRAVELON_BINARY) + " --headless --data-dir " +
                              folder().string() + " 2> " + errFile.string();
  // std::system gives a wait status, not an exit code, so WIFEXITED has to hold before WEXITSTATUS
  // means anything.
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  std::stringstream message;
  message << std::ifstream(errFile).rdbuf();
  EXPECT_NE(message.str().find("the game is already running with the data folder"),
            std::string::npos)
      << message.str();
  EXPECT_EQ(ReadRaw(file("user.bin.tmp-1")), "the running game's save in progress");
  EXPECT_FALSE(std::filesystem::exists(file("device.prefs")));
}

}  // namespace
}  // namespace gravelon
