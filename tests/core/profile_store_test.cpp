/*
 * Exercises the profile store, which holds values in memory between Open and Close and puts them
 * on disk only when flushed. Most round trips here open, change, flush, close and reopen, so that
 * the last reads come from the file and not from memory. The store is static, so a test that opens
 * it repeatedly has to close it each time, or the next open is ignored. Other tests plant damaged
 * or leftover files in the data folder, or misuse the store, and check both the result and the
 * captured log.
 */
#include "core/profile_store.h"
#include "support/expected_errors.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <limits>
#include <set>

#include "core/store_file.h"
#include "core/store_test_support.h"

namespace gravelon {
namespace {

using store_test::StoreTest;

// Calls the write method that matches the type the variant holds. The branches must be `if
// constexpr`, since the lambda is compiled once per type and, for example, WriteInt with a string
// would not compile. A type without a branch here would be skipped silently, and would show up
// only as a missing key in the reopening test.
void WriteTyped(const std::string& key, const StoreValue& value) {
  std::visit(
      [&key](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::int32_t>) ProfileStore::WriteInt(key, v);
        if constexpr (std::is_same_v<T, float>) ProfileStore::WriteFloat(key, v);
        if constexpr (std::is_same_v<T, bool>) ProfileStore::WriteBool(key, v);
        if constexpr (std::is_same_v<T, std::string>) ProfileStore::WriteString(key, v);
        if constexpr (std::is_same_v<T, engine::Color>) ProfileStore::WriteColor(key, v);
      },
      value);
}

// `type` is the index of the value's alternative in StoreValue, so the case numbers must follow
// the order of that variant: int 0, float 1, bool 2, string 3, then color. The defaults are mostly
// unlike the values under test, so that a missing key does not pass for a stored one; for a stored
// false, the caller's HasValue check does that job.
StoreValue ReadTyped(const std::string& key, std::size_t type) {
  switch (type) {
    case 0: return ProfileStore::ReadInt(key, 99);
    case 1: return ProfileStore::ReadFloat(key, 99);
    case 2: return ProfileStore::ReadBool(key, false);
    case 3: return ProfileStore::ReadString(key, "default");
    default: return ProfileStore::ReadColor(key, engine::Color::black());
  }
}

class ProfileStoreTest : public StoreTest {};

TEST_F(ProfileStoreTest, FirstRunOpensAnEmptyStoreOnAMissingFile) {
  ProfileStore::OpenByFileRule();
  ASSERT_TRUE(ProfileStore::IsOpen());
  EXPECT_EQ(ProfileStore::FilePath(), file("user.bin").string());
  EXPECT_TRUE(ProfileStore::Values().empty());
  EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins", 30000), 30000);
  EXPECT_FLOAT_EQ(ProfileStore::ReadFloat("SettingMusicVolume", 0.8f), 0.8f);
  // Neither opening nor reading with a default creates the file.
  EXPECT_FALSE(std::filesystem::exists(file("user.bin")));
}

TEST_F(ProfileStoreTest, ValuesReadBackWithTheirTypeAfterReopening) {
  // The odd rows are values that a careless encoding or comparison would lose. Plain == would take
  // 0.0f for -0.0f and would never accept the NaN, which is why the check uses SameValue. The
  // string with a zero byte is given its length, 3, because it would otherwise end after the "a".
  const std::pair<std::string, StoreValue> values[] = {
      {"PlayerCoins", std::int32_t{30000}},
      {"int.min", std::numeric_limits<std::int32_t>::min()},
      {"SettingSensitivity", 0.75f},
      {"float.negzero", -0.0f},
      {"float.nan", std::bit_cast<float>(0x7fc0beefu)},
      {"bought_7", true},
      {"SettingVibration", false},
      {"prefabPath_7", std::string("Vehicles/Bike7")},
      {"empty", std::string()},
      {"nul", std::string("a\0b", 3)},
      {"BodyColor7", engine::Color{0.1f, 0.2f, 0.3f, 0.4f}},
  };
  ProfileStore::Open("user.bin");
  for (const auto& [key, value] : values) WriteTyped(key, value);
  ASSERT_TRUE(ProfileStore::FlushNow());
  ProfileStore::Close();
  ProfileStore::Open("user.bin");
  for (const auto& [key, value] : values) {
    EXPECT_TRUE(ProfileStore::HasValue(key)) << key;
    EXPECT_TRUE(SameValue(ReadTyped(key, value.index()), value)) << key;
  }
  EXPECT_EQ(ProfileStore::Values().size(), std::size(values));
  EXPECT_FALSE(engine::log::Contains("ProfileStore."));  // nothing to complain about
}

TEST_F(ProfileStoreTest, AnotherTypeReplacesOnWriteAndAnswersTheDefaultOnRead) {
  ProfileStore::Open("user.bin");
  ProfileStore::WriteInt("k", 5);
  // The stored 5 is not converted to 5.0; the caller gets 1.5. These reads also leave the key as
  // it is, since the later write still finds an int to replace.
  EXPECT_FLOAT_EQ(ProfileStore::ReadFloat("k", 1.5f), 1.5f);
  EXPECT_EQ(ProfileStore::ReadString("k", "d"), "d");
  EXPECT_TRUE(engine::log::Contains("ReadFloat(\"k\"): the key holds a int"));

  ProfileStore::WriteString("k", "text");
  EXPECT_TRUE(engine::log::Contains("WriteString(\"k\"): replacing a int with a string"));
  EXPECT_EQ(ProfileStore::ReadInt("k", -1), -1);
  EXPECT_EQ(ProfileStore::ReadString("k"), "text");
}

TEST_F(ProfileStoreTest, ClosedStoreLogsAndAnswersDefaultsAndDropsChanges) {
  testsupport::ExpectErrorLog();
  ProfileStore::Open("user.bin");
  // Saved before closing, so that the calls below have a real value to reveal or destroy. The
  // defaults they pass differ from this 1.
  ProfileStore::WriteInt("kept", 1);
  ASSERT_TRUE(ProfileStore::FlushNow());
  ProfileStore::Close();
  EXPECT_EQ(ProfileStore::FilePath(), "");

  // Each name is searched for in the log as the text after "ProfileStore.", so "Flush" stands for
  // the FlushNow call too.
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"WriteInt", [] { ProfileStore::WriteInt("new", 1); }},
      {"WriteFloat", [] { ProfileStore::WriteFloat("new", 1); }},
      {"WriteBool", [] { ProfileStore::WriteBool("new", true); }},
      {"WriteString", [] { ProfileStore::WriteString("new", "x"); }},
      {"WriteColor", [] { ProfileStore::WriteColor("new", {}); }},
      {"RemoveValue", [] { ProfileStore::RemoveValue("kept"); }},
      {"RemoveAll", [] { ProfileStore::RemoveAll(); }},
      {"Flush", [] { EXPECT_FALSE(ProfileStore::FlushNow()); }},
      {"ReadInt", [] { EXPECT_EQ(ProfileStore::ReadInt("kept", 7), 7); }},
      {"ReadFloat", [] { EXPECT_EQ(ProfileStore::ReadFloat("kept", 7), 7); }},
      {"ReadBool", [] { EXPECT_TRUE(ProfileStore::ReadBool("kept", true)); }},
      {"ReadString", [] { EXPECT_EQ(ProfileStore::ReadString("kept", "d"), "d"); }},
      {"ReadColor",
       [] {
         EXPECT_EQ(ProfileStore::ReadColor("kept", engine::Color::red()), engine::Color::red());
       }},
      {"HasValue", [] { EXPECT_FALSE(ProfileStore::HasValue("kept")); }},
  };
  for (const auto& [name, call] : calls) {
    // Without clearing, a line logged by an earlier call could satisfy the checks for this one.
    engine::log::ClearCapture();
    call();
    EXPECT_TRUE(engine::log::Contains("ProfileStore." + std::string(name))) << name;
    EXPECT_TRUE(engine::log::Contains("while the store is closed")) << name;
  }
  // Reopening reads the file again: the removals made while closed must not have touched it, and
  // the writes must not have been queued for later.
  ProfileStore::Open("user.bin");
  EXPECT_TRUE(ProfileStore::HasValue("kept"));
  EXPECT_FALSE(ProfileStore::HasValue("new"));
}

TEST_F(ProfileStoreTest, EmptyKeyIsRejected) {
  testsupport::ExpectErrorLog();
  ProfileStore::Open("user.bin");
  // Reads, lookups and removals are covered as well as writes, as all of them must refuse an empty
  // key.
  const std::function<void()> calls[] = {
      [] { ProfileStore::WriteInt("", 1); },
      [] { ProfileStore::WriteString("", "x"); },
      [] { ProfileStore::WriteColor("", {}); },
      [] { EXPECT_EQ(ProfileStore::ReadInt("", 4), 4); },
      [] { EXPECT_FALSE(ProfileStore::HasValue("")); },
      [] { ProfileStore::RemoveValue(""); },
  };
  for (const auto& call : calls) {
    engine::log::ClearCapture();
    call();
    EXPECT_TRUE(engine::log::Contains("empty key rejected"));
  }
  EXPECT_TRUE(ProfileStore::Values().empty());
}

TEST_F(ProfileStoreTest, OpeningWhileOpenKeepsTheOpenFile) {
  ProfileStore::Open("user.bin");
  ProfileStore::WriteInt("unsaved", 1);
  // The second open is ignored with a log line. Switching files here would drop the unsaved value.
  ProfileStore::Open("game.bin");
  EXPECT_TRUE(engine::log::Contains("already open"));
  EXPECT_EQ(ProfileStore::FilePath(), file("user.bin").string());
  EXPECT_TRUE(ProfileStore::HasValue("unsaved"));
}

TEST_F(ProfileStoreTest, OnlyFlushedChangesSurviveClose) {
  ProfileStore::Open("user.bin");
  ProfileStore::WriteInt("a", 1);
  ProfileStore::WriteInt("b", 2);
  ASSERT_TRUE(ProfileStore::FlushNow());
  ProfileStore::RemoveValue("a");
  ASSERT_TRUE(ProfileStore::FlushNow());  // a removal alone must reach the file
  ProfileStore::WriteInt("lost", 3);
  // Close does not save by itself, so the value written after the last flush is dropped.
  ProfileStore::Close();

  ProfileStore::Open("user.bin");
  EXPECT_FALSE(ProfileStore::HasValue("a"));
  EXPECT_EQ(ProfileStore::ReadInt("b"), 2);
  EXPECT_FALSE(ProfileStore::HasValue("lost"));
}

TEST_F(ProfileStoreTest, FailedFlushReportsFailureAndKeepsTheChanges) {
  testsupport::ExpectErrorLog();
  ProfileStore::Open("user.bin");
  ProfileStore::WriteInt("PlayerCoins", 500);
  // A non-empty folder in the file's place makes the rename fail.
  std::filesystem::create_directories(file("user.bin") / "blocker");
  EXPECT_FALSE(ProfileStore::FlushNow());
  EXPECT_TRUE(engine::log::Contains("not saved"));
  EXPECT_TRUE(FilesStartingWith("user.bin.tmp-").empty());

  std::filesystem::remove_all(file("user.bin"));
  // Nothing was written since the failure, so this works only if the failed flush left the changes
  // marked as unsaved. Otherwise it would find nothing to do, and 500 would be missing after the
  // reopening.
  EXPECT_TRUE(ProfileStore::FlushNow());
  ProfileStore::Close();
  ProfileStore::Open("user.bin");
  EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins"), 500);
}

TEST_F(ProfileStoreTest, FileRuleFollowsCloudDataLoaded) {
  struct Case {
    // Empty means that the key is absent, which must choose the same file as a stored false.
    std::optional<bool> cloudDataLoaded;
    const char* file;
  };
  for (const Case c :
       {Case{std::nullopt, "user.bin"}, Case{false, "user.bin"}, Case{true, "game.bin"}}) {
    // Clears the flag left by the previous case, so that the first kind of case really has no key.
    DeviceStore::RemoveAll();
    if (c.cloudDataLoaded) DeviceStore::WriteBool("CloudDataLoaded", *c.cloudDataLoaded);
    ProfileStore::OpenByFileRule();
    EXPECT_EQ(ProfileStore::FilePath(), file(c.file).string());
    // Needed before the next round, as an open store would keep its present file whatever the flag
    // says.
    ProfileStore::Close();
  }
}

TEST_F(ProfileStoreTest, ErasingEverythingReturnsToAFreshUserProfile) {
  DeviceStore::WriteBool("CloudDataLoaded", true);
  ProfileStore::OpenByFileRule();
  ProfileStore::WriteInt("PlayerCoins", 99999);
  ASSERT_TRUE(ProfileStore::FlushNow());

  // With the flag gone the file rule would choose user.bin, yet the store still has game.bin open.
  // RemoveAll must therefore delete the file that is open, not the one the rule now names.
  DeviceStore::RemoveAll();
  ProfileStore::RemoveAll();
  EXPECT_FALSE(ProfileStore::HasValue("PlayerCoins"));
  EXPECT_FALSE(std::filesystem::exists(file("game.bin")));
  ProfileStore::Close();

  ProfileStore::OpenByFileRule();
  EXPECT_EQ(ProfileStore::FilePath(), file("user.bin").string());
  EXPECT_TRUE(ProfileStore::Values().empty());
}

TEST_F(ProfileStoreTest, UnreadableFileIsKeptAsideAndTheStoreOpensEmpty) {
  // One valid encoding is the base for the damaged cases. The long string keeps a third of it well
  // above the minimum length, so the truncated case gets as far as the checksum instead of failing
  // as too short.
  const std::string valid =
      EncodeStore(StoreKind::Profile,
                  {{"PlayerCoins", std::int32_t{7}}, {"BodyDecale3", std::string(500, 'Q')}});
  std::string garbled = valid;
  garbled[valid.size() / 2] ^= 0x01;
  std::string wrongMagic = valid;
  // The file starts with the magic, so changing its first byte must be reported as such and not as
  // a checksum mismatch.
  wrongMagic[0] = 'X';
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"truncated download", valid.substr(0, valid.size() / 3), "checksum mismatch"},
      {"garbled byte", garbled, "checksum mismatch"},
      {"wrong magic", wrongMagic, "wrong magic"},
      {"empty file", "", "file too short"},
  };
  for (const auto& c : cases) {
    // The prefix also matches the copy set aside by the previous case, which would otherwise break
    // the count of exactly one below.
    for (const auto& old : FilesStartingWith("user.bin")) std::filesystem::remove(old);
    WriteRaw("user.bin", c.bytes);
    engine::log::ClearCapture();

    ProfileStore::Open("user.bin");
    ASSERT_TRUE(ProfileStore::IsOpen()) << c.name;
    EXPECT_TRUE(ProfileStore::Values().empty()) << c.name;
    // The bad file is moved away, not copied, which leaves its name free for the next save.
    EXPECT_FALSE(std::filesystem::exists(file("user.bin"))) << c.name;
    auto kept = FilesStartingWith("user.bin.corrupt-");
    ASSERT_EQ(kept.size(), 1u) << c.name;
    EXPECT_EQ(ReadRaw(kept[0]), c.bytes) << c.name;
    EXPECT_TRUE(engine::log::Contains(file("user.bin").string() + " cannot be read")) << c.name;
    EXPECT_TRUE(engine::log::Contains(kept[0].string())) << c.name;
    EXPECT_TRUE(engine::log::Contains(c.reason)) << c.name;

    ProfileStore::WriteInt("fresh", 1);
    ASSERT_TRUE(ProfileStore::FlushNow());
    // Saving the fresh profile must not overwrite the copy that was set aside.
    EXPECT_EQ(ReadRaw(kept[0]), c.bytes) << c.name;
    ProfileStore::Close();
  }
}

TEST_F(ProfileStoreTest, RepeatedBadFilesAreAllKept) {
  for (char marker : {'1', '2', '3'}) {
    // The previous round's file was moved aside on opening, so each round plants a new one with
    // its own contents: "bad1", "bad2", "bad3".
    WriteRaw("game.bin", std::string("bad") + marker);
    ProfileStore::Open("game.bin");
    ProfileStore::Close();
  }
  auto kept = FilesStartingWith("game.bin.corrupt-");
  ASSERT_EQ(kept.size(), 3u);
  // Comparing contents as a set shows that no copy replaced another, whatever order the files are
  // listed in.
  std::set<std::string> contents;
  for (const auto& path : kept) contents.insert(ReadRaw(path));
  EXPECT_EQ(contents, (std::set<std::string>{"bad1", "bad2", "bad3"}));
}

TEST_F(ProfileStoreTest, OpenRemovesTempFilesOfAnInterruptedSave) {
  WriteRaw("user.bin.tmp-12345", "half a file");
  // Only leftovers named after the file being opened are removed; those of another file stay.
  WriteRaw("other.bin.tmp-12345", "not ours");
  ProfileStore::Open("user.bin");
  EXPECT_TRUE(FilesStartingWith("user.bin.tmp-").empty());
  EXPECT_EQ(FilesStartingWith("other.bin.tmp-").size(), 1u);
}

}  // namespace
}  // namespace gravelon
