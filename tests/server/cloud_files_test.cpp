// Cloud files: list, load, save, versions and conflicts, limits, and whose they are.
#include <gtest/gtest.h>

#include "server/accounts/file_key.h"
#include "server/test_server.h"

namespace server::testing {
namespace {

using Json = nlohmann::json;

// Drives the player file routes over HTTP and checks status, body, version and error code. The
// fixture tests sign in anonymously, save and load through the same helpers, and read the file
// list to see what the server really kept. Several of them follow a refused save with another read
// or save, because a refusal must leave the stored file and its version as they were. The key test
// outside the fixture calls the validator directly and needs no server.
class CloudFilesTest : public ServerFixture {
 protected:
  void Configure(ServerConfig& config) override {
    config.files.sizes.gameDataMaxBytes = 4 << 20;
    // 5,242,880 + 100 bytes: a full GameData of 4,194,304 and one file of 1,048,576 fit with 100
    // bytes to spare, and a second such file does not.
    config.files.playerQuotaBytes = (5 << 20) + 100;
  }
};

TEST_F(CloudFilesTest, SavesReplaceTheOlderFileAndCountVersions) {
  const Session player = SignInAnonymously("phone");
  auto first = Put(FilePath(player, "GameData"), "profile v1", player.token);
  ASSERT_EQ(first->status, 200) << first->body;
  EXPECT_EQ(JsonOf(first)["version"], 1);
  // The explicit length keeps the NUL in the body: 7 bytes of "profile", the NUL and 2 of "v2"
  // make 10. Built from the bare literal, the string would end at "profile" and the test would not
  // show that saves are binary.
  auto second = Put(FilePath(player, "GameData"), std::string("profile\0v2", 10), player.token);
  EXPECT_EQ(JsonOf(second)["version"], 2);
  ASSERT_EQ(Put(FilePath(player, "image"), "png bytes", player.token)->status, 200);

  auto loaded = Get(FilePath(player, "GameData"), player.token);
  ASSERT_EQ(loaded->status, 200);
  EXPECT_EQ(loaded->body, std::string("profile\0v2", 10));
  EXPECT_EQ(loaded->get_header_value("Gravelon-Version"), "2");

  const auto list = JsonOf(Get("/v1/players/" + player.playerId + "/files", player.token));
  ASSERT_EQ(list["files"].size(), 2u) << list.dump();
  // The checks go by position, so they also fix the order of the list.
  EXPECT_EQ(list["files"][0]["key"], "GameData");
  EXPECT_EQ(list["files"][0]["size"], 10);
  EXPECT_EQ(list["files"][0]["version"], 2);
  // Exact equality holds because the test never advances the clock after saving.
  EXPECT_EQ(list["files"][0]["updatedAt"], nowMs_.load());
  EXPECT_EQ(list["files"][1]["key"], "image");
}

TEST_F(CloudFilesTest, ASaveCarryingAnOlderVersionIsAConflict) {
  const Session player = SignInAnonymously("phone");
  // The body is the same each time, so only the version header decides the outcome.
  const auto replacing = [&](const std::string& version) {
    return Put(FilePath(player, "GameData"), "bytes", player.token,
               {{"Gravelon-Replaces-Version", version}});
  };
  EXPECT_EQ(replacing("0")->status, 200);  // "there is none yet"
  EXPECT_EQ(replacing("1")->status, 200);
  // The save before this one moved the file to version 2, so naming 1 again is out of date.
  auto stale = replacing("1");
  EXPECT_EQ(stale->status, 409);
  EXPECT_EQ(ErrorCodeOf(stale), "version_conflict");
  // "0" claims that no file exists, which stopped being true with the first save.
  EXPECT_EQ(replacing("0")->status, 409);
  EXPECT_EQ(replacing("x")->status, 400);
  // The two conflicts and the malformed header counted nothing: the file is still at 2, and this
  // save makes it 3.
  EXPECT_EQ(JsonOf(replacing("2"))["version"], 3);
}

TEST_F(CloudFilesTest, TheImageMustBeSmallerThanOnePointFiveMebibytes) {
  const Session player = SignInAnonymously("phone");
  // This limit is exclusive: one byte under it is accepted and the limit itself is refused, unlike
  // the GameData cap, which may be reached exactly.
  EXPECT_EQ(
      Put(FilePath(player, "image"), std::string(kImageSizeLimit - 1, 'i'), player.token)->status,
      200);
  auto refused = Put(FilePath(player, "image"), std::string(kImageSizeLimit, 'i'), player.token);
  EXPECT_EQ(refused->status, 413);
  EXPECT_EQ(
      JsonOf(Get("/v1/players/" + player.playerId + "/files", player.token))["files"][0]["size"],
      kImageSizeLimit - 1);
}

TEST_F(CloudFilesTest, GameDataFollowsItsConfiguredCapAndFilesTheQuota) {
  const Session player = SignInAnonymously("phone");
  EXPECT_EQ(Put(FilePath(player, "GameData"), std::string(4 << 20, 'g'), player.token)->status,
            200);
  // One byte over the cap is still far below the quota, so the 413 here comes from the cap.
  EXPECT_EQ(
      Put(FilePath(player, "GameData"), std::string((4 << 20) + 1, 'g'), player.token)->status,
      413);
  // 4 MiB of GameData and 1 MiB files: the second 1 MiB file passes the 5 MiB quota.
  EXPECT_EQ(Put(FilePath(player, "slot1"), std::string(1 << 20, 's'), player.token)->status, 200);
  auto over = Put(FilePath(player, "slot2"), std::string(1 << 20, 's'), player.token);
  EXPECT_EQ(over->status, 413);
  // Cap and quota both answer 413; the error code tells them apart.
  EXPECT_EQ(ErrorCodeOf(over), "quota_exceeded");
  // Replacing a file counts its new size, not both.
  EXPECT_EQ(Put(FilePath(player, "slot1"), std::string(1 << 20, 't'), player.token)->status, 200);
}

TEST_F(CloudFilesTest, BadKeysAreRefused) {
  const Session player = SignInAnonymously("phone");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"parent path", "../x"}, {"slash", "a/b"},   {"65 characters", std::string(65, 'k')},
      {"NUL", "a%00b"},        {"space", "a%20b"}, {"non-ASCII", "%C3%A9"},
  };
  for (const auto& [name, key] : cases) {
    auto saved = Put(FilePath(player, key), "x", player.token);
    ASSERT_TRUE(saved) << name;
    // A slash changes the shape of the path, so such a key may miss the route and get 404 instead
    // of 400. Either counts as refused.
    EXPECT_TRUE(saved->status == 400 || saved->status == 404) << name << " " << saved->status;
    EXPECT_EQ(Get(FilePath(player, key), player.token)->status / 100, 4) << name;
  }
  EXPECT_EQ(Put(FilePath(player, ""), "x", player.token)->status, 404);
  EXPECT_EQ(Put(FilePath(player, std::string(64, 'k')), "x", player.token)->status, 200);
  EXPECT_EQ(Put(FilePath(player, "Az09_.-"), "x", player.token)->status, 200);
}

TEST(FileKeyTest, KeysAreOneToSixtyFourSafeCharacters) {
  EXPECT_FALSE(IsValidFileKey(""));
  // Without the length the string would be a plain "a", which is a valid key.
  EXPECT_FALSE(IsValidFileKey(std::string("a\0b", 3)));
  EXPECT_FALSE(IsValidFileKey("../x"));
  EXPECT_FALSE(IsValidFileKey(std::string(65, 'a')));
  EXPECT_TRUE(IsValidFileKey(std::string(64, 'a')));
  EXPECT_TRUE(IsValidFileKey("GameData"));
}

TEST_F(CloudFilesTest, AnotherPlayersTokenCannotReachTheFiles) {
  const Session owner = SignInAnonymously("owner");
  const Session other = SignInAnonymously("other");
  ASSERT_EQ(Put(FilePath(owner, "GameData"), "secret progress", owner.token)->status, 200);
  EXPECT_EQ(Get(FilePath(owner, "GameData"), other.token)->status, 403);
  EXPECT_EQ(Get("/v1/players/" + owner.playerId + "/files", other.token)->status, 403);
  EXPECT_EQ(Put(FilePath(owner, "GameData"), "overwritten", other.token)->status, 403);
  EXPECT_EQ(Get(FilePath(owner, "GameData"), "")->status, 401);
  // The owner's read shows that the refused overwrite changed nothing.
  EXPECT_EQ(Get(FilePath(owner, "GameData"), owner.token)->body, "secret progress");
}

TEST_F(CloudFilesTest, AMissingFileIsNotFound) {
  const Session player = SignInAnonymously("phone");
  EXPECT_EQ(Get(FilePath(player, "GameData"), player.token)->status, 404);
  EXPECT_EQ(JsonOf(Get("/v1/players/" + player.playerId + "/files", player.token))["files"],
            Json::array());
}

}  // namespace
}  // namespace server::testing
