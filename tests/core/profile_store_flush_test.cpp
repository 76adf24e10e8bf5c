// Flush writes on a worker: the main thread goes on at once, callers that need the file
// await the task, and clearing or closing the profile never lets a late write land.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "core/application_events.h"
#include "core/profile_store.h"
#include "core/store_checksum.h"
#include "core/store_file.h"
#include "core/store_test_support.h"
#include "engine/sequence.h"

namespace gravelon {
namespace {

using store_test::StoreTest;
using store_test::WriteGate;

class ProfileStoreFlushTest : public StoreTest {
 protected:
  // What the file holds now; empty when there is none.
  StoreMap OnDisk() {
    auto bytes = ReadWholeFile(file("user.bin"), nullptr);
    if (!bytes) return {};
    DecodedStore decoded = DecodeStore(*bytes, StoreKind::Profile);
    EXPECT_TRUE(decoded.ok) << decoded.error;
    return decoded.values;
  }
  // Runs main-thread work as frames do, until `task` is set (bounded).
  static bool FramesUntilReady(engine::Task<bool>& task) {
    for (int frame = 0; frame < 5000 && !task.ready(); ++frame) {
      engine::MainThread::RunPending();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return task.ready();
  }
};

TEST_F(ProfileStoreFlushTest, FlushReturnsBeforeTheWriteAndItsTaskTellsWhenTheFileHoldsIt) {
  ProfileStore::Open("user.bin");
  ProfileStore::WriteInt("PlayerCoins", 31000);
  engine::Task<bool> written = [this] {
    WriteGate held(FileStep::WriteTemp);
    engine::Task<bool> task = ProfileStore::Flush();
    held.WaitForArrival();
    EXPECT_FALSE(task.ready());  // the worker is still writing
    EXPECT_TRUE(OnDisk().empty());
    return task;
  }();
  ASSERT_TRUE(FramesUntilReady(written));
  EXPECT_TRUE(written.TakeResult().value_or(false));
  EXPECT_EQ(std::get<std::int32_t>(OnDisk().at("PlayerCoins")), 31000);
}

TEST_F(ProfileStoreFlushTest, AFlushWithNothingNewWaitsForTheWriteUnderWay) {
  ProfileStore::Open("user.bin");
  ProfileStore::WriteInt("PlayerCoins", 5);
  WriteGate held(FileStep::WriteTemp);
  engine::Task<bool> first = ProfileStore::Flush();
  held.WaitForArrival();
  engine::Task<bool> again = ProfileStore::Flush();  // e.g. the cloud upload's own flush
  EXPECT_FALSE(again.ready());
  held.Open();
  ASSERT_TRUE(FramesUntilReady(again));
  EXPECT_TRUE(again.TakeResult().value_or(false));
  EXPECT_EQ(std::get<std::int32_t>(OnDisk().at("PlayerCoins")), 5);
  // Once nothing is under way, a flush of an unchanged store is done at once.
  ProfileStore::WaitForPendingWrite();
  EXPECT_TRUE(ProfileStore::Flush().ready());
}

TEST_F(ProfileStoreFlushTest, FlushesWaitingForTheirTurnAreWrittenOnceWithTheNewestValues) {
  ProfileStore::Open("user.bin");
  WriteGate held(FileStep::WriteTemp);
  std::vector<engine::Task<bool>> tasks;
  ProfileStore::WriteInt("PlayerCoins", 1);
  tasks.push_back(ProfileStore::Flush());
  held.WaitForArrival();
  for (int coins = 2; coins <= 4; ++coins) {
    ProfileStore::WriteInt("PlayerCoins", coins);
    tasks.push_back(ProfileStore::Flush());
  }
  held.Open();
  ProfileStore::WaitForPendingWrite();
  for (auto& task : tasks) EXPECT_TRUE(task.ready() && task.TakeResult().value_or(false));
  const int writes = held.arrivals();
  EXPECT_EQ(writes, 2);  // the running one, then one for the three that waited
  EXPECT_EQ(std::get<std::int32_t>(OnDisk().at("PlayerCoins")), 4);
}

// However far the write has got, clearing the profile wins: the file stays deleted.
TEST_F(ProfileStoreFlushTest, ClearingTheProfileCancelsAPendingWrite) {
  struct Case {
    const char* name;
    FileStep heldAt;
    std::function<void()> clear;
  };
  const Case cases[] = {
      {"RemoveAll while the temporary file is written", FileStep::WriteTemp,
       [] { ProfileStore::RemoveAll(); }},
      {"RemoveAll before the temporary file exists", FileStep::CreateTemp,
       [] { ProfileStore::RemoveAll(); }},
      {"RemoveFile of the open file", FileStep::WriteTemp,
       [] { ProfileStore::RemoveFile("user.bin"); }},
  };
  for (const auto& c : cases) {
    ProfileStore::Open("user.bin");
    ProfileStore::WriteInt("PlayerCoins", 1);
    ASSERT_TRUE(ProfileStore::FlushNow());
    std::optional<engine::Task<bool>> running, waiting;
    {
      WriteGate held(c.heldAt);
      ProfileStore::WriteInt("PlayerCoins", 2);
      running = ProfileStore::Flush();
      held.WaitForArrival();
      ProfileStore::WriteInt("PlayerCoins", 3);
      waiting = ProfileStore::Flush();
      c.clear();
    }
    ProfileStore::WaitForPendingWrite();
    EXPECT_TRUE(running->ready() && !running->TakeResult().value_or(false)) << c.name;
    EXPECT_TRUE(waiting->ready() && !waiting->TakeResult().value_or(false)) << c.name;
    EXPECT_FALSE(std::filesystem::exists(file("user.bin"))) << c.name;
    EXPECT_TRUE(FilesStartingWith("user.bin.tmp-").empty()) << c.name;
    ProfileStore::Close();
    ProfileStore::Open("user.bin");
    EXPECT_FALSE(ProfileStore::HasValue("PlayerCoins")) << c.name;
    ProfileStore::Close();
  }
}

// The bytes of `values` as a version 1 file, as the game wrote them before.
std::string VersionOneFile(const StoreMap& values) {
  std::string bytes = EncodeStore(StoreKind::Profile, values);
  bytes.resize(bytes.size() - 8);
  bytes[8] = 1;  // the version, little-endian, after the magic
  const std::uint64_t sum = LegacyStoreChecksum(bytes);
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>(sum >> (8 * i)));
  return bytes;
}

const StoreMap kOpened{{"PlayerCoins", std::int32_t{30000}},
                       {"BodyDecale7", std::string(100000, 'Q')},
                       {"BodyColor7", engine::Color{1, 0, 0, 1}},
                       {"SettingSensitivity", 0.5f},
                       {"bought_7", true}};

// A save encodes only what changed and takes the rest from what it wrote or opened
// before: whatever the store was opened from, the file is then exactly the encoding of
// what memory holds.
TEST_F(ProfileStoreFlushTest, EverySaveWritesExactlyWhatTheStoreHolds) {
  const struct {
    const char* name;
    std::optional<std::string> file;
  } opened[] = {
      {"a file of this version", EncodeStore(StoreKind::Profile, kOpened)},
      {"a version 1 file", VersionOneFile(kOpened)},
      {"no file", std::nullopt},
  };
  const std::function<void()> changes[] = {
      [] { ProfileStore::WriteInt("PlayerCoins", 29000); },
      [] {
        ProfileStore::WriteString("BodyDecale3", std::string(70000, 'd'));
        ProfileStore::RemoveValue("bought_7");
      },
      [] { ProfileStore::WriteString("PlayerCoins", "a type changed"); },
      [] { ProfileStore::RemoveAll(); },
      [] { ProfileStore::WriteBool("bought_9", true); },
  };
  for (const auto& o : opened) {
    SCOPED_TRACE(o.name);
    std::filesystem::remove(file("user.bin"));
    if (o.file) WriteRaw("user.bin", *o.file);
    ProfileStore::Open("user.bin");
    int step = 0;
    for (const auto& change : changes) {
      change();
      ASSERT_TRUE(ProfileStore::FlushNow()) << "change " << step;
      // Byte for byte what encoding the whole store gives (the cloud compares digests);
      // a cleared profile has no file.
      const auto bytes = ReadWholeFile(file("user.bin"), nullptr);
      EXPECT_EQ(bytes.value_or(EncodeStore(StoreKind::Profile, {})),
                EncodeStore(StoreKind::Profile, ProfileStore::Values()))
          << "change " << step;
      ++step;
    }
    const StoreMap last = ProfileStore::Values();
    ProfileStore::Close();
    ProfileStore::Open("user.bin");
    EXPECT_TRUE(SameStore(ProfileStore::Values(), last));
    ProfileStore::Close();
  }
}

// The opened file changed behind the store's back before its first save: the save cannot
// reuse it, so the whole profile is written, quietly (the player is told of no failure).
TEST_F(ProfileStoreFlushTest, AnOpenedFileChangedBehindTheStoresBackIsWrittenWhole) {
  const struct {
    const char* name;
    std::function<void()> change;
  } cases[] = {
      {"deleted", [this] { std::filesystem::remove(file("user.bin")); }},
      {"another profile",
       [this] {
         WriteRaw("user.bin", EncodeStore(StoreKind::Profile, {{"PlayerCoins", 1}}));
       }},
      {"damaged", [this] { WriteRaw("user.bin", "GRVPROF"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteRaw("user.bin", EncodeStore(StoreKind::Profile, kOpened));
    ProfileStore::Open("user.bin");
    c.change();
    ProfileStore::WriteInt("PlayerCoins", 31000);
    (void)ProfileStore::Flush();
    ProfileStore::WriteInt("MyVehcileCount", 2);  // a second write while the first is sorted out
    engine::Task<bool> second = ProfileStore::Flush();
    ProfileStore::WaitForPendingWrite();
    ASSERT_TRUE(second.ready());
    EXPECT_TRUE(second.TakeResult().value_or(false));
    EXPECT_TRUE(SameStore(OnDisk(), ProfileStore::Values()));
    EXPECT_EQ(ProfileStore::Values().size(), kOpened.size() + 1);
    ProfileStore::Close();
  }
}

TEST_F(ProfileStoreFlushTest, WritingBackTheStoredValueLeavesNothingToSave) {
  ProfileStore::Open("user.bin");
  ProfileStore::WriteInt("PlayerCoins", 30000);
  ProfileStore::WriteString("BodyDecale1", "QUJD");
  ASSERT_TRUE(ProfileStore::FlushNow());
  WriteGate held(FileStep::CreateTemp);
  ProfileStore::WriteInt("PlayerCoins", 30000);
  ProfileStore::WriteString("BodyDecale1", "QUJD");
  EXPECT_TRUE(ProfileStore::Flush().ready()) << "nothing to write";
  EXPECT_FALSE(ProfileStore::WritePending());
}

TEST_F(ProfileStoreFlushTest, CloseAndQuitReturnOnlyOnceTheStartedWriteIsOnDisk) {
  const std::pair<const char*, std::function<void()>> ends[] = {
      {"Close", [] { ProfileStore::Close(); }},
      {"Quit", [] { ApplicationEvents::Quit(); }},
  };
  int coins = 0;
  for (const auto& [name, end] : ends) {
    ProfileStore::Open("user.bin");
    ProfileStore::WriteInt("PlayerCoins", ++coins);
    (void)ProfileStore::Flush();
    end();
    EXPECT_EQ(std::get<std::int32_t>(OnDisk().at("PlayerCoins")), coins) << name;
    ProfileStore::Close();
  }
}

}  // namespace
}  // namespace gravelon
