/*
 * Checks the key-value store kept in device.prefs, which needs no open or flush call: a write goes
 * straight to the file of the current data folder. The tests tell disk from memory by decoding the
 * raw file or by calling Restart() before reading again. Misuse and damage are checked through the
 * captured log as well as through the values returned.
 */
#include "core/device_store.h"
#include "support/expected_errors.h"

#include <gtest/gtest.h>

#include "core/store_file.h"
#include "core/store_test_support.h"

namespace gravelon {
namespace {

using store_test::StoreTest;

class DeviceStoreTest : public StoreTest {};

TEST_F(DeviceStoreTest, EveryWriteIsOnDiskAtOnce) {
  DeviceStore::WriteString("UserPlayerId", "player-42");
  DeviceStore::WriteBool("UserAuthenticated", true);
  DeviceStore::WriteInt("CurrentGameWeather", 3);
  DeviceStore::WriteFloat("f", -0.5f);

  // The file is decoded directly, before any restart, so the values must have got there through
  // the writes alone.
  DecodedStore onDisk = DecodeStore(ReadRaw(file("device.prefs")), StoreKind::Device);
  ASSERT_TRUE(onDisk.ok) << onDisk.error;
  EXPECT_TRUE(SameStore(onDisk.values, DeviceStore::Values()));
  EXPECT_EQ(onDisk.values.size(), 4u);

  Restart();
  EXPECT_EQ(DeviceStore::ReadString("UserPlayerId"), "player-42");
  EXPECT_TRUE(DeviceStore::ReadBool("UserAuthenticated"));
  EXPECT_EQ(DeviceStore::ReadInt("CurrentGameWeather"), 3);
  EXPECT_EQ(DeviceStore::ReadFloat("f"), -0.5f);
  // Neither of these two keys was written: a read gives the caller's default, and HasValue tells
  // that the key is absent.
  EXPECT_TRUE(DeviceStore::ReadBool("ShowSync", true));
  EXPECT_FALSE(DeviceStore::HasValue("ZK4_Instagram"));
}

TEST_F(DeviceStoreTest, FollowsTheDataFolder) {
  DeviceStore::WriteBool("CloudDataLoaded", true);
  auto other = folder() / "elsewhere";
  // Changing the folder is enough to switch stores, with no reload call, and the values of the two
  // folders must not mix.
  engine::App::SetDataFolder(other);
  EXPECT_FALSE(DeviceStore::HasValue("CloudDataLoaded"));
  DeviceStore::WriteInt("there", 1);
  engine::App::SetDataFolder(folder());
  EXPECT_TRUE(DeviceStore::ReadBool("CloudDataLoaded"));
  EXPECT_FALSE(DeviceStore::HasValue("there"));
}

TEST_F(DeviceStoreTest, RemoveAllForgetsEveryKeyForGood) {
  DeviceStore::WriteBool("CloudDataLoaded", true);
  DeviceStore::WriteString("ZK4_Youtube", "True");
  DeviceStore::RemoveAll();
  EXPECT_TRUE(DeviceStore::Values().empty());
  // The check above covers memory only; after a restart the keys would come back if the file still
  // held them.
  Restart();
  EXPECT_FALSE(DeviceStore::HasValue("CloudDataLoaded"));
  EXPECT_FALSE(DeviceStore::HasValue("ZK4_Youtube"));
}

TEST_F(DeviceStoreTest, TypeAndKeyRulesMatchTheProfile) {
  testsupport::ExpectErrorLog();
  DeviceStore::WriteInt("k", 1);
  // The stored 1 is not converted to true: a key of another type counts as unreadable and gives
  // the default.
  EXPECT_FALSE(DeviceStore::ReadBool("k", false));
  EXPECT_TRUE(engine::log::Contains("DeviceStore.ReadBool(\"k\"): the key holds a int"));
  DeviceStore::WriteString("k", "s");
  EXPECT_TRUE(engine::log::Contains("replacing a int with a string"));
  EXPECT_EQ(DeviceStore::ReadString("k"), "s");

  DeviceStore::WriteBool("", true);
  EXPECT_TRUE(engine::log::Contains("DeviceStore.WriteBool: empty key rejected"));
  EXPECT_EQ(DeviceStore::Values().size(), 1u);
}

TEST_F(DeviceStoreTest, BadFileIsKeptAsideAndTheStoreStartsEmpty) {
  std::string bytes = EncodeStore(StoreKind::Device, {{"UserPlayerId", std::string("p")}});
  // The last eight bytes hold the checksum, so this one flipped bit spoils the sum and leaves the
  // values as they were. The file is refused all the same.
  bytes.back() ^= 0x40;
  WriteRaw("device.prefs", bytes);
  EXPECT_FALSE(DeviceStore::HasValue("UserPlayerId"));
  auto kept = FilesStartingWith("device.prefs.corrupt-");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(ReadRaw(kept[0]), bytes);
  EXPECT_TRUE(engine::log::Contains("checksum mismatch"));
  EXPECT_TRUE(engine::log::Contains(kept[0].string()));
}

}  // namespace
}  // namespace gravelon
