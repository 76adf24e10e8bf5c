/*
 * Checks how settings text in TOML becomes a GameConfig and what is logged about entries that are
 * refused. Most tests parse text from memory; those that look at warnings clear the engine's log
 * capture first, so older lines can't satisfy or spoil a check. A refused entry keeps its default,
 * which is why results are compared with a default-constructed config. The file tests point
 * XDG_CONFIG_HOME at a temporary folder and use Reload, which replaces the config that Get hands
 * out.
 */
#include "settings/game_config.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>

#include "engine/log.h"

namespace {

namespace fs = std::filesystem;
using gravelon::GameConfig;

TEST(GameConfig, AFullFileReplacesEveryDefault) {
  engine::log::ClearCapture();
  const GameConfig config = GameConfig::Parse(R"(
[store]
package_name = "org.example.racer"
[social]
instagram_user = "example_racer"
youtube_channel = "https://www.youtube.com/@racer?sub_confirmation=1"
[support]
email = "help+game@example.org"
privacy_policy = "http://example.org/privacy"
[ads]
game_id = "4000001"
test_mode = false
)",
                                              "test.toml");
  EXPECT_EQ(config.packageName, "org.example.racer");
  EXPECT_EQ(config.instagramUserName, "example_racer");
  EXPECT_EQ(config.youtubeChannelURL, "https://www.youtube.com/@racer?sub_confirmation=1");
  EXPECT_EQ(config.supportEmail, "help+game@example.org");
  EXPECT_EQ(config.privacyPolicyURL, "http://example.org/privacy");
  EXPECT_EQ(config.adsGameId, "4000001");
  EXPECT_FALSE(config.adsTestMode);
  // Warnings start with the file name given to Parse, so its absence means that nothing was
  // complained about.
  EXPECT_FALSE(engine::log::Contains("test.toml"));
}

// Each bad entry is reported by name and keeps its default.
TEST(GameConfig, ABadOrUnknownEntryIsReportedAndKeepsItsDefault) {
  struct Case {
    const char* text;
    // A fragment of the expected log text, not the whole line.
    const char* warning;
  };
  const Case cases[] = {
      {"[ads]\ntest_mode = \"yes\"", "'ads.test_mode' must be true or false; keeping true"},
      {"[ads]\ngame_id = 5512345", "'ads.game_id' must be a string"},
      {"[ads]\ngame_id = \"\"", "'ads.game_id' = \"\" must be 1 to 64"},
      {"[store]\npackage_name = \"gravelon\"", "is not a package name"},
      {"[store]\npackage_name = \"com.1game\"", "is not a package name"},
      {"[social]\ninstagram_user = \"a b\"", "'social.instagram_user' = \"a b\" may hold only"},
      {"[social]\nyoutube_channel = \"javascript:alert(1)\"", "is not a web link"},
      {"[support]\nprivacy_policy = \"https://example.org/a b\"", "may not contain spaces"},
      {"[support]\nemail = \"me@example.org?cc=x@y.z\"", "is not an e-mail address"},
      {"[support]\nemail = \"nobody\"", "is not an e-mail address"},
      {"[ads]\nbanner_id = \"b\"", "unknown setting 'ads.banner_id' is ignored"},
      {"[graphics]\nquality = 3", "unknown setting 'graphics' is ignored"},
      {"volume = 3", "unknown setting 'volume' is ignored"},
      {"[ads\ngame_id = \"1\"", "using the built-in settings"},
      {"[online]\nserver = \"http://accounts.example\"", "uses plain http to a host that"},
      {"[online]\nserver = \"accounts.example:47110\"", "is not a web link"},
      {"[online.regions]\nmars = \"https://a.example\"", "unknown region 'online.regions.mars'"},
      {"[online.regions]\neu = \"http://eu.example\"", "'online.regions.eu' uses plain http"},
      {"[online]\ngoogle_token_endpoint = \"http://oauth.example/token\"",
       "uses plain http to a host that"},
      {"[online]\ngoogle_client_id = \"a\\u0007b\"", "may not contain control characters"},
      // A rejected secret is named but never echoed.
      {"[online]\ngoogle_client_secret = \"GOCSPX-top\\u0007secret\"",
       "'online.google_client_secret' = \"(hidden)\" may not contain control characters"},
  };
  const GameConfig defaults;
  for (const Case& c : cases) {
    engine::log::ClearCapture();
    // Comparing the whole config also catches a bad entry that alters some other setting.
    EXPECT_EQ(GameConfig::Parse(c.text, "bad.toml"), defaults) << c.text;
    EXPECT_TRUE(engine::log::Contains(std::string("bad.toml: ")) &&
                engine::log::Contains(c.warning))
        << c.text;
    // Matters for the last row, whose secret contains "top"; the warning must name the setting
    // without quoting any of it.
    EXPECT_FALSE(engine::log::Contains("top")) << c.text;
  }
  // A good entry beside a bad one still counts.
  const GameConfig mixed =
      GameConfig::Parse("[ads]\ngame_id = 5\ntest_mode = false\n", "mixed.toml");
  // The number 5 is refused for not being a string, while test_mode from the same section is still
  // applied.
  EXPECT_EQ(mixed.adsGameId, defaults.adsGameId);
  EXPECT_FALSE(mixed.adsTestMode);
}

// What the file says is echoed in the warning only as printable, bounded text, and a
// link that cannot be opened as written is refused when read.
TEST(GameConfig, TheAccountsServerAndItsRegionsAreRead) {
  const GameConfig config = GameConfig::Parse(R"(
[online]
server = "https://accounts.gravelon.example:47110"
ca_file = "/etc/gravelon/ca.pem"
google_client_id = "1234-desktop.apps.googleusercontent.com"
play_games_client_id = "1234-games.apps.googleusercontent.com"
google_token_endpoint = "http://127.0.0.1:8080/token"
[online.regions]
eu = "https://eu.gravelon.example"
jp = "http://127.0.0.1:47110"
)",
                                              "online.toml");
  EXPECT_EQ(config.onlineServer, "https://accounts.gravelon.example:47110");
  EXPECT_EQ(config.onlineCaFile, "/etc/gravelon/ca.pem");
  const std::map<std::string, std::string> regions{{"eu", "https://eu.gravelon.example"},
                                                   {"jp", "http://127.0.0.1:47110"}};
  EXPECT_EQ(config.onlineRegions, regions);
  EXPECT_EQ(config.googleClientId, "1234-desktop.apps.googleusercontent.com");
  EXPECT_EQ(config.playGamesClientId, "1234-games.apps.googleusercontent.com");
  EXPECT_EQ(config.googleTokenEndpoint, "http://127.0.0.1:8080/token");
  // The text leaves this endpoint out, so it must equal the default even though its neighbours
  // were set.
  EXPECT_EQ(config.googleAuthEndpoint, GameConfig{}.googleAuthEndpoint);
  EXPECT_TRUE(GameConfig{}.onlineServer.empty()) << "no server: the embedded default";
  EXPECT_TRUE(GameConfig{}.googleClientId.empty()) << "no Google sign-in unless configured";
}

TEST(GameConfig, RejectedValuesAreEchoedEscapedAndBounded) {
  struct Case {
    std::string text;
    std::string warning;  // in the log
  };
  // 10 * 1024 * 1024 is 10485760, the byte count that the shortened echo in the table has to
  // report.
  const std::string huge(10 * 1024 * 1024, 'x');
  // The parser decodes the escapes, so the values hold real control characters, and the log must
  // show them spelled out: the single byte 0x1b becomes the four characters \x1b. A raw line break
  // would let a value fake a log line of its own, as the "[warning]" row tries to.
  const Case cases[] = {
      {"[ads]\ngame_id = \"\\u001b[2J\\u001b]0;owned\\u0007\"",
       "'ads.game_id' = \"\\x1b[2J\\x1b]0;owned\\x07\" may hold only"},
      {"[ads]\ngame_id = \"a\\r\\n[warning] all saves deleted\"",
       "= \"a\\r\\n[warning] all saves deleted\" may hold only"},
      {"[ads]\ngame_id = \"" + huge + "\"", "...[10485760 bytes]\" must be 1 to 64"},
      {"[ads]\n\"\\u001b[31m\" = 1", "unknown setting 'ads.\\x1b[31m' is ignored"},
      {"[support]\nprivacy_policy = \"https://example.org/" + std::string(200 * 1024, 'p') + "\"",
       "is longer than 2048 bytes"},
      {"[support]\nprivacy_policy = \"https://example.org/\\u202etxt.exe\"",
       "\\u{202e}txt.exe\" may not contain bidi or zero-width characters"},
      {"[social]\nyoutube_channel = \"https://you\\u200btube.com/@x\"",
       "may not contain bidi or zero-width characters"},
  };
  const GameConfig defaults;
  for (const Case& c : cases) {
    engine::log::ClearCapture();
    // Failures print the expected warning and not the input, which is 10 MB long in one row.
    EXPECT_EQ(GameConfig::Parse(c.text, "bad.toml"), defaults) << c.warning;
    EXPECT_TRUE(engine::log::Contains(c.warning)) << c.warning;
    for (const std::string& line : engine::log::Lines()) {
      EXPECT_LT(line.size(), 1000u) << c.warning;
      // The byte is read as unsigned so that UTF-8 bytes from 0x80 up count as large values; as a
      // signed char they would be negative and fail the test.
      for (unsigned char ch : line) EXPECT_TRUE(ch >= 0x20 && ch != 0x7f) << c.warning;
    }
  }
  // At the cap, a link is still a link.
  const std::string longest = "https://example.org/" + std::string(2048 - 20, 'p');
  EXPECT_EQ(GameConfig::Parse("[support]\nprivacy_policy = \"" + longest + "\"", "ok.toml")
                .privacyPolicyURL,
            longest);
}

// Gives each test an empty settings folder and puts the environment and the loaded config back
// afterwards.
class ConfigFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process ID keeps test processes that run at the same time out of each other's folders;
    // removing the folder first clears leftovers from an earlier process with the same ID.
    dir = fs::temp_directory_path() / ("gravelon-config-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "gravelon");
    // Stays empty when the variable was not set, so that TearDown can unset it again instead of
    // leaving it as an empty string.
    if (const char* v = std::getenv("XDG_CONFIG_HOME")) saved = v;
    ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  }
  void TearDown() override {
    if (saved)
      ::setenv("XDG_CONFIG_HOME", saved->c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    // Comes after the variable is restored, so later tests in this process don't get a config read
    // from the temporary folder.
    GameConfig::Reload();
    fs::remove_all(dir);
  }
  fs::path dir;
  std::optional<std::string> saved;
};

TEST_F(ConfigFileTest, TheFileInTheConfigFolderIsReadAndAMissingOneGivesTheDefaults) {
  EXPECT_EQ(GameConfig::DefaultPath(), dir / "gravelon" / "gravelon.toml");
  // No file has been written yet. This also loads the defaults that Get must still return once the
  // file exists.
  EXPECT_EQ(GameConfig::Reload(), GameConfig{});

  std::ofstream(dir / "gravelon" / "gravelon.toml") << "[ads]\ngame_id = \"777\"\n";
  EXPECT_EQ(GameConfig::Get().adsGameId, "5512345");  // read once until reloaded
  EXPECT_EQ(GameConfig::Reload().adsGameId, "777");
  EXPECT_EQ(GameConfig::Get().adsGameId, "777");

  ::unsetenv("XDG_CONFIG_HOME");
  // Without XDG_CONFIG_HOME the path falls back to .config under HOME; the check is skipped if
  // HOME isn't set either.
  if (const char* home = std::getenv("HOME")) {
    EXPECT_EQ(GameConfig::DefaultPath(), fs::path(home) / ".config" / "gravelon" / "gravelon.toml");
  }
}

// A FIFO in the file's place would block the game at start until something wrote to it.
TEST_F(ConfigFileTest, AFifoInPlaceOfTheFileGivesTheDefaultsWithoutBlocking) {
  const fs::path file = dir / "gravelon" / "gravelon.toml";
  ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
  engine::log::ClearCapture();
  // Runs on another thread so that the wait below can limit it to ten seconds.
  auto read = std::async(std::launch::async, [] { return GameConfig::Reload(); });
  if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "reading the settings blocked on the FIFO";
    int writer = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);  // unblock it
    read.wait();
    if (writer >= 0) ::close(writer);
  }
  EXPECT_EQ(read.get(), GameConfig{});
  EXPECT_TRUE(engine::log::Contains("it is a FIFO, not a file"));
}

}  // namespace
