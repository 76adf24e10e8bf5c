// What the stores do when the data folder is not as they left it: a FIFO or folder where
// a file should be, a file that cannot be opened, a symbolic link, a full disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <future>
#include <sstream>

#include "core/device_store.h"
#include "core/profile_store.h"
#include "core/store_file.h"
#include "core/store_inspect.h"
#include "core/store_test_support.h"
#include "support/expected_errors.h"

namespace gravelon {
namespace {

namespace fs = std::filesystem;
using store_test::ScopedFileFault;
using store_test::StoreTest;

// Adds two helpers for profiles that hold a single int, PlayerCoins. The tests put a distinct
// amount in the file and look for it afterwards, which shows whether the old file or a new save is
// on disk.
class StoreFaultsTest : public StoreTest {
 protected:
  std::string Profile(std::int32_t coins) {
    return EncodeStore(StoreKind::Profile, {{"PlayerCoins", coins}});
  }
  // Decodes the file itself instead of asking ProfileStore, so it sees what was saved and not what
  // is in memory. -1 stands for a missing key; no test here saves that amount.
  std::int32_t CoinsIn(const fs::path& path) {
    DecodedStore decoded = DecodeStore(ReadRaw(path), StoreKind::Profile);
    EXPECT_TRUE(decoded.ok) << path << ": " << decoded.error;
    auto it = decoded.values.find("PlayerCoins");
    return it == decoded.values.end() ? -1 : std::get<std::int32_t>(it->second);
  }
};

// Runs `call`; false when it is still blocked after a while (it is then unblocked by
// opening the FIFO's other end, so that the test fails instead of hanging).
bool FinishesWithoutBlocking(const fs::path& fifo, const std::function<void()>& call) {
  // With launch::async the call runs on a thread of its own, and the future waits for that thread
  // when it is destroyed. Just returning false after a timeout would hang there, so a blocked call
  // has to be released first.
  auto done = std::async(std::launch::async, call);
  if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return true;
  // Opening a FIFO for reading waits for a writer, so this open lets a stuck reader go on.
  // O_NONBLOCK makes it fail at once when there is no reader, where a plain open would wait in
  // turn.
  int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  done.wait();
  if (writer >= 0) ::close(writer);
  return false;
}

TEST_F(StoreFaultsTest, AFifoInAStoreFilesPlaceIsRefusedWithoutBlockingAndLeftAlone) {
  testsupport::ExpectErrorLog();
  struct Case {
    const char* file;
    std::function<void()> use;
  };
  const Case cases[] = {
      {"user.bin",
       [] {
         ProfileStore::Open("user.bin");
         EXPECT_TRUE(ProfileStore::IsOpen());
         EXPECT_TRUE(ProfileStore::Values().empty());
         ProfileStore::WriteInt("PlayerCoins", 5);
         // The value stays in memory, but a save has nowhere to go while the FIFO holds the name,
         // and FlushNow has to report that.
         EXPECT_FALSE(ProfileStore::FlushNow());
       }},
      {"device.prefs",
       [] {
         EXPECT_FALSE(DeviceStore::HasValue("CloudDataLoaded"));
         DeviceStore::WriteBool("CloudDataLoaded", true);
         EXPECT_TRUE(DeviceStore::ReadBool("CloudDataLoaded"));  // kept in memory
       }},
      {"check.bin",
       [this] {
         std::ostringstream out, err;
         EXPECT_EQ(StoreCheckCommand(file("check.bin"), out, err), 1);
         EXPECT_NE(err.str().find("a FIFO"), std::string::npos) << err.str();
       }},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(::mkfifo(file(c.file).c_str(), 0644), 0) << c.file;
    // Both stores are expected to log the same two messages, so lines kept from the case before
    // could make the checks below pass for nothing.
    engine::log::ClearCapture();
    EXPECT_TRUE(FinishesWithoutBlocking(file(c.file), c.use)) << c.file;
    EXPECT_TRUE(fs::is_fifo(file(c.file))) << c.file;
    EXPECT_TRUE(FilesStartingWith(std::string(c.file) + ".corrupt-").empty()) << c.file;
    // The check command's error stream is already tested in its own use, so only the two stores
    // are looked up in the log. The std::string makes this compare characters and not two
    // pointers.
    if (c.file != std::string("check.bin")) {
      EXPECT_TRUE(engine::log::Contains("it is a FIFO, not a file")) << c.file;
      EXPECT_TRUE(engine::log::Contains("saves nothing over it")) << c.file;
    }
    // Makes both stores forget what they hold in memory. The FIFO stays in the folder, which does
    // not matter as each case has its own file name.
    Restart();
  }
}

// Tests run as root, whom permission bits do not stop: the open failure is injected, and
// a folder in the file's place is a real one.
TEST_F(StoreFaultsTest, AProfileThatCannotBeOpenedIsNotDamagedAndIsNeverWrittenOver) {
  testsupport::ExpectErrorLog();
  struct Case {
    const char* name;
    int injected;  // errno of the open, or 0 for a folder in the file's place
    const char* reason;
  };
  const Case cases[] = {
      {"permission denied", EACCES, "Permission denied"},
      {"I/O error", EIO, "Input/output error"},
      {"a folder in its place", 0, "it is a folder"},
  };
  for (const auto& c : cases) {
    // The case before leaves a file under this name, and create_directories could not make a
    // folder there.
    fs::remove_all(file("user.bin"));
    if (c.injected)
      WriteRaw("user.bin", Profile(777));
    else
      fs::create_directories(file("user.bin") / "inside");
    engine::log::ClearCapture();
    {
      // The hook returns the errno a step is to fail with, and 0 lets the step go on, so the third
      // case meets the real folder. Only the read of user.bin is matched: a write that was wrongly
      // started would go through and show up in the checks below.
      ScopedFileFault fault([&c](FileStep step, const fs::path& path) {
        return step == FileStep::OpenForRead && path.filename() == "user.bin" ? c.injected : 0;
      });
      ProfileStore::Open("user.bin");
      // The store opens all the same, but empty. What it holds is then not what the file holds,
      // and saving it would lose the 777 coins.
      ASSERT_TRUE(ProfileStore::IsOpen()) << c.name;
      EXPECT_TRUE(ProfileStore::Values().empty()) << c.name;
      EXPECT_TRUE(engine::log::Contains("cannot be opened")) << c.name;
      EXPECT_TRUE(engine::log::Contains(c.reason)) << c.name;
      ProfileStore::WriteInt("PlayerCoins", 30000);  // what a reset game would save
      EXPECT_FALSE(ProfileStore::FlushNow()) << c.name;
      EXPECT_TRUE(engine::log::Contains("nothing is written over it")) << c.name;
      ProfileStore::Close();
    }
    // A failed open says nothing about the file's contents, so the file must not be set aside as a
    // corrupt one.
    EXPECT_TRUE(FilesStartingWith("user.bin.corrupt-").empty()) << c.name;
    EXPECT_TRUE(FilesStartingWith("user.bin.tmp-").empty()) << c.name;
    if (!c.injected) {
      // The nested folder shows that the one in the file's place was neither emptied nor replaced.
      EXPECT_TRUE(fs::is_directory(file("user.bin") / "inside")) << c.name;
      continue;
    }
    EXPECT_EQ(ReadRaw(file("user.bin")), Profile(777)) << c.name;
    ProfileStore::Open("user.bin");  // readable again at the next start
    EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins"), 777) << c.name;
    ProfileStore::Close();
  }
}

TEST_F(StoreFaultsTest, ADeviceFileThatCannotBeOpenedIsNeverWrittenOver) {
  testsupport::ExpectErrorLog();
  const std::string bytes = EncodeStore(StoreKind::Device, {{"UserPlayerId", std::string("p")}});
  WriteRaw("device.prefs", bytes);
  {
    ScopedFileFault fault([](FileStep step, const fs::path& path) {
      return step == FileStep::OpenForRead && path.filename() == "device.prefs" ? EACCES : 0;
    });
    // The device store has no opening call here. Its first read has to meet the fault, so it is
    // made while the hook is installed.
    EXPECT_FALSE(DeviceStore::HasValue("UserPlayerId"));
    DeviceStore::WriteBool("ShowSync", false);
  }
  EXPECT_EQ(ReadRaw(file("device.prefs")), bytes);
  EXPECT_TRUE(FilesStartingWith("device.prefs.corrupt-").empty());
  EXPECT_TRUE(engine::log::Contains("nothing is written over it"));
}

TEST_F(StoreFaultsTest, ASymlinkedProfileIsWrittenThroughToTheFileItLeadsTo) {
  struct Case {
    const char* name;
    std::function<fs::path(const fs::path& target)> link;  // makes user.bin, gives its target
    bool targetExists;
  };
  const Case cases[] = {
      {"relative link",
       [this](const fs::path&) {
         fs::create_symlink("synced/profile.dat", file("user.bin"));
         return file("synced/profile.dat");
       },
       true},
      {"absolute link",
       [this](const fs::path& target) {
         fs::create_symlink(target, file("user.bin"));
         return target;
       },
       true},
      {"link to a link",
       [this](const fs::path& target) {
         fs::create_symlink(target, file("middle.bin"));
         fs::create_symlink("middle.bin", file("user.bin"));
         return target;
       },
       true},
      {"link to a missing file",
       [this](const fs::path&) {
         fs::create_symlink("synced/new.dat", file("user.bin"));
         return file("synced/new.dat");
       },
       false},
  };
  for (const auto& c : cases) {
    // The list is complete before the first removal, so the folder does not change while it is
    // walked. For a link, remove_all takes the link itself and not what it points to.
    for (const auto& old : FilesStartingWith("")) fs::remove_all(old);
    fs::create_directories(file("synced"));
    WriteRaw("synced/profile.dat", Profile(100));
    const fs::path target = c.link(file("synced/profile.dat"));
    if (!c.targetExists) ASSERT_FALSE(fs::exists(target)) << c.name;

    ProfileStore::Open("user.bin");
    EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins", -1), c.targetExists ? 100 : -1) << c.name;
    // The second save starts from what the first one left. In the last case the first save creates
    // the target, and the second meets a file that is there.
    for (int coins : {200, 300}) {  // the first save and every one after it
      ProfileStore::WriteInt("PlayerCoins", coins);
      ASSERT_TRUE(ProfileStore::FlushNow()) << c.name;
      // is_symlink looks at the link itself. A temporary renamed over user.bin would turn it into
      // a plain file and leave the target with the old amount.
      EXPECT_TRUE(fs::is_symlink(file("user.bin"))) << c.name;
      EXPECT_EQ(CoinsIn(target), coins) << c.name;
    }
    EXPECT_TRUE(FilesStartingWith("user.bin.tmp-").empty()) << c.name;
    for (const auto& entry : fs::directory_iterator(file("synced")))
      EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
    ProfileStore::Close();
  }
}

// A temporary beside the target carries the target's name, so a search for user.bin.tmp- in the
// data folder would miss it. Opening has to follow the link, clean up in the folder it leads to,
// and leave the target as it is.
TEST_F(StoreFaultsTest, OpeningCleansTheTemporaryFilesBesideALinksTarget) {
  fs::create_directories(file("synced"));
  WriteRaw("synced/profile.dat", Profile(1));
  WriteRaw("synced/profile.dat.tmp-999", "half a save");
  fs::create_symlink("synced/profile.dat", file("user.bin"));
  ProfileStore::Open("user.bin");
  EXPECT_FALSE(fs::exists(file("synced/profile.dat.tmp-999")));
  EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins"), 1);
}

}  // namespace
}  // namespace gravelon
