/*
 * Loads the game's settings from a TOML file over built-in defaults. Get reads the file on first
 * use through Reload, Read and Parse, and then hands out the one shared config. Parse passes each
 * entry of a known table to ReadEntry, which finds its row in kTextEntries or kFlagEntries and
 * writes the field that row points to. A bad entry costs a warning and leaves its field as it was,
 * while a file that cannot be read or parsed leaves all the defaults.
 */
#include "settings/game_config.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "core/atomic_file.h"
#include "engine/log.h"
#include "platform/http/http_client.h"

namespace gravelon {
namespace {

// Compares ranges instead of calling std::isalnum, whose answer depends on the locale and which is
// undefined for negative char values.
bool IsAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// An application id as the stores know it: two or more dot-separated names, each a
// letter followed by letters, digits or underscores.
std::optional<std::string> CheckPackageName(const std::string& v) {
  int names = 0;
  std::size_t start = 0;
  // `<=` lets the loop look once more after a trailing dot: in "com." start reaches 4, the size,
  // and the empty name there is refused. An empty string is refused the same way on the first
  // pass.
  while (start <= v.size()) {
    std::size_t end = v.find('.', start);
    if (end == std::string::npos) end = v.size();
    std::string_view name(v.data() + start, end - start);
    if (name.empty() || !IsAsciiLetter(name[0]))
      return "is not a package name such as com.example.game";
    for (char c : name)
      if (!IsAsciiAlnum(c) && c != '_') return "is not a package name such as com.example.game";
    ++names;
    // After the last name `end` is the size, so `start` moves one beyond it and the loop ends.
    start = end + 1;
  }
  if (names < 2) return "is not a package name such as com.example.game";
  return std::nullopt;
}

// Goes straight into the profile link, so only what user names are made of.
std::optional<std::string> CheckUserName(const std::string& v) {
  if (v.empty() || v.size() > 30) return "must be 1 to 30 characters long";
  for (char c : v)
    if (!IsAsciiAlnum(c) && c != '.' && c != '_')
      return "may hold only letters, digits, '.' and '_'";
  return std::nullopt;
}

// Longer links are refused by browsers and do not fit in one argument of the program
// that opens them.
constexpr std::size_t kMaxWebLinkBytes = 2048;

// Opened as it is: a web page, with no spaces or control characters in it, and no
// invisible characters that would make it read as another address than it is.
std::optional<std::string> CheckWebLink(const std::string& v) {
  if (v.size() > kMaxWebLinkBytes)
    return "is longer than " + std::to_string(kMaxWebLinkBytes) + " bytes";
  std::string_view rest;
  for (std::string_view scheme : {"https://", "http://"})
    if (v.starts_with(scheme)) rest = std::string_view(v).substr(scheme.size());
  if (rest.empty()) return "is not a web link (https://...)";
  // unsigned char keeps UTF-8 bytes from 0x80 up from turning negative and being taken for control
  // characters.
  for (unsigned char c : v)
    if (c <= 0x20 || c == 0x7f) return "may not contain spaces or control characters";
  if (engine::log::FindHiddenCharacter(v)) return "may not contain bidi or zero-width characters";
  return std::nullopt;
}

// Put into a mailto: link before "?subject=", so nothing that would end the address
// there ('?', '&', '#', '%', spaces) may appear.
std::optional<std::string> CheckEmailAddress(const std::string& v) {
  const auto at = v.find('@');
  // Exactly one '@' is allowed, and not in first place.
  if (at == std::string::npos || at == 0 || v.find('@', at + 1) != std::string::npos)
    return "is not an e-mail address";
  const std::string_view local(v.data(), at), domain(v.data() + at + 1, v.size() - at - 1);
  for (char c : local)
    if (!IsAsciiAlnum(c) && c != '.' && c != '_' && c != '-' && c != '+')
      return "is not an e-mail address";
  // The search for a dot must come first: it also catches an empty domain, on which front() and
  // back() would be undefined.
  if (domain.find('.') == std::string_view::npos || domain.front() == '.' || domain.back() == '.')
    return "is not an e-mail address";
  for (char c : domain)
    if (!IsAsciiAlnum(c) && c != '.' && c != '-') return "is not an e-mail address";
  return std::nullopt;
}

std::optional<std::string> CheckGameId(const std::string& v) {
  if (v.empty() || v.size() > 64) return "must be 1 to 64 characters long";
  for (char c : v)
    if (!IsAsciiAlnum(c) && c != '-' && c != '_')
      return "may hold only letters, digits, '-' and '_'";
  return std::nullopt;
}

// Where the accounts server is: a web link the HTTP client can use (https, or plain http
// only to this machine).
std::optional<std::string> CheckServerUrl(const std::string& v) {
  // The general link rules come first, so CheckEndpointUrl sees only text that has passed them.
  if (auto problem = CheckWebLink(v)) return problem;
  return platform::http::CheckEndpointUrl(v);
}

// Looks at the text alone: spaces are allowed, and whether the file exists is not checked.
std::optional<std::string> CheckFilePath(const std::string& v) {
  if (v.empty()) return "names no file";
  for (unsigned char c : v)
    if (c < 0x20 || c == 0x7f) return "may not contain control characters";
  return std::nullopt;
}

// An OAuth client identifier, secret or scope list: printable text of a sane length.
std::optional<std::string> CheckOAuthText(const std::string& v) {
  // Empty text passes, unlike in the other checks, so these settings can be set to nothing.
  if (v.size() > 512) return "is longer than 512 characters";
  for (unsigned char c : v)
    if (c < 0x20 || c == 0x7f) return "may not contain control characters";
  return std::nullopt;
}

// The room regions of the online lobby.
constexpr std::string_view kRegionCodes[] = {"us", "asia", "in", "eu", "jp"};

// Ties one "table.key" to the GameConfig string it fills. `check` returns nullopt to accept a
// value; otherwise it returns a phrase that completes the warning after the setting's name, as in
// "must be 1 to 64 characters long".
struct TextEntry {
  std::string_view table, key;
  std::string GameConfig::*field;
  std::optional<std::string> (*check)(const std::string&);
  bool secret = false;  // its value is never echoed in a warning
};
struct FlagEntry {
  std::string_view table, key;
  bool GameConfig::*field;
};

// Each new setting is one line here.
constexpr TextEntry kTextEntries[] = {
    {"store", "package_name", &GameConfig::packageName, CheckPackageName},
    {"social", "instagram_user", &GameConfig::instagramUserName, CheckUserName},
    {"social", "youtube_channel", &GameConfig::youtubeChannelURL, CheckWebLink},
    {"support", "email", &GameConfig::supportEmail, CheckEmailAddress},
    {"support", "privacy_policy", &GameConfig::privacyPolicyURL, CheckWebLink},
    {"ads", "game_id", &GameConfig::adsGameId, CheckGameId},
    {"online", "server", &GameConfig::onlineServer, CheckServerUrl},
    {"online", "ca_file", &GameConfig::onlineCaFile, CheckFilePath},
    {"online", "google_client_id", &GameConfig::googleClientId, CheckOAuthText},
    {"online", "google_client_secret", &GameConfig::googleClientSecret, CheckOAuthText, true},
    {"online", "google_auth_endpoint", &GameConfig::googleAuthEndpoint, CheckServerUrl},
    {"online", "google_token_endpoint", &GameConfig::googleTokenEndpoint, CheckServerUrl},
    {"online", "play_games_client_id", &GameConfig::playGamesClientId, CheckOAuthText},
    {"online", "play_games_scopes", &GameConfig::playGamesScopes, CheckOAuthText},
};
// Flags need no check function, since being a TOML boolean is the whole test.
constexpr FlagEntry kFlagEntries[] = {
    {"ads", "test_mode", &GameConfig::adsTestMode},
};

// Derived from the two entry lists, so a row with a new table name makes that table known. Parse
// uses it to give one warning for an unknown table rather than one for each key in it.
bool IsKnownTable(std::string_view table) {
  for (auto& e : kTextEntries)
    if (e.table == table) return true;
  for (auto& e : kFlagEntries)
    if (e.table == table) return true;
  return false;
}

// Everything echoed from the file goes through Printable: a value may hold escape
// sequences, line breaks or megabytes.
using engine::log::Printable;

// Handles each region by itself: an unknown code or a bad URL is warned about and skipped, and the
// others are still stored.
void ReadRegions(GameConfig& config, std::string_view source, const toml::node& node) {
  const auto* regions = node.as_table();
  if (!regions) {
    engine::log::Warning("{}: 'online.regions' must be a table of region = \"URL\"",
                         Printable(source, engine::log::kPrintablePathBytes));
    return;
  }
  for (auto&& [key, value] : *regions) {
    const std::string_view code = key.str();
    if (std::find(std::begin(kRegionCodes), std::end(kRegionCodes), code) ==
        std::end(kRegionCodes)) {
      engine::log::Warning("{}: unknown region 'online.regions.{}' is ignored",
                           Printable(source, engine::log::kPrintablePathBytes), Printable(code));
      continue;
    }
    const auto* url = value.as_string();
    // A value that is not a string gets a problem text here as well, so past the test below `url`
    // is never null.
    const auto problem =
        url ? CheckServerUrl(url->get()) : std::optional<std::string>("must be a string");
    if (problem) {
      engine::log::Warning("{}: 'online.regions.{}' {}; the region uses online.server",
                           Printable(source, engine::log::kPrintablePathBytes), Printable(code),
                           *problem);
      continue;
    }
    config.onlineRegions[std::string(code)] = url->get();
  }
}

void ReadEntry(GameConfig& config, std::string_view source, std::string_view table,
               std::string_view key, const toml::node& node) {
  // Must come before the loops: regions is a nested table with no row in the entry lists, and
  // would end up as an unknown setting.
  if (table == "online" && key == "regions") return ReadRegions(config, source, node);
  for (auto& e : kTextEntries) {
    if (e.table != table || e.key != key) continue;
    std::string& field = config.*e.field;
    const auto* text = node.as_string();
    // Used for both the refused value and the one being kept, so a secret shows in neither
    // warning. Other values go through Printable.
    auto shown = [&e](const std::string& value) {
      return e.secret ? std::string("(hidden)") : Printable(value);
    };
    if (!text) {
      engine::log::Warning("{}: '{}.{}' must be a string; keeping \"{}\"",
                           Printable(source, engine::log::kPrintablePathBytes), Printable(table),
                           Printable(key), shown(field));
    } else if (auto problem = e.check(text->get())) {
      engine::log::Warning("{}: '{}.{}' = \"{}\" {}; keeping \"{}\"",
                           Printable(source, engine::log::kPrintablePathBytes), Printable(table),
                           Printable(key), shown(text->get()), *problem, shown(field));
    } else {
      // The only place a text field changes, reached once its check has accepted the value.
      field = text->get();
    }
    return;
  }
  for (auto& e : kFlagEntries) {
    if (e.table != table || e.key != key) continue;
    bool& field = config.*e.field;
    if (const auto* flag = node.as_boolean())
      field = flag->get();
    else
      engine::log::Warning("{}: '{}.{}' must be true or false; keeping {}",
                           Printable(source, engine::log::kPrintablePathBytes), Printable(table),
                           Printable(key), field);
    return;
  }
  // Reached when the table is known but the key has no row in either list.
  engine::log::Warning("{}: unknown setting '{}.{}' is ignored",
                       Printable(source, engine::log::kPrintablePathBytes), Printable(table),
                       Printable(key));
}

GameConfig g_config;
bool g_loaded = false;

}  // namespace

GameConfig GameConfig::Parse(std::string_view text, std::string_view source) {
  GameConfig config;
  toml::table root;
  try {
    // Throws before any field is touched, so a syntax error anywhere in the text, even on the last
    // line, gives the defaults for everything.
    root = toml::parse(text, source);
  } catch (const toml::parse_error& error) {
    engine::log::Warning("{}: line {}: {}; using the built-in settings",
                         Printable(source, engine::log::kPrintablePathBytes),
                         error.source().begin.line, Printable(error.description()));
    return config;
  }
  for (auto&& [tableKey, tableNode] : root) {
    const std::string_view table = tableKey.str();
    const auto* entries = tableNode.as_table();
    // A key written outside any table has no `entries` and is ignored like an unknown table.
    if (!entries || !IsKnownTable(table)) {
      engine::log::Warning("{}: unknown setting '{}' is ignored",
                           Printable(source, engine::log::kPrintablePathBytes), Printable(table));
      continue;
    }
    for (auto&& [key, node] : *entries) ReadEntry(config, source, table, key.str(), node);
  }
  return config;
}

GameConfig GameConfig::Read(const std::filesystem::path& file) {
  std::error_code ec;
  // With an error code, exists() returns false instead of throwing, so a path that cannot be
  // examined is treated as a missing file.
  if (!std::filesystem::exists(file, ec)) {
    engine::log::Info("no {}: using the built-in settings",
                      Printable(file.string(), engine::log::kPrintablePathBytes));
    return GameConfig{};
  }
  // Refuses a FIFO or folder in the file's place without blocking on it.
  std::string why;
  const auto text = ReadWholeFile(file, &why);
  if (!text) {
    engine::log::Warning("{}; using the built-in settings", why);
    return GameConfig{};
  }
  return Parse(*text, file.string());
}

// An XDG_CONFIG_HOME that is set but empty counts as unset. With it unset and HOME=/home/a the
// result is /home/a/.config/gravelon/gravelon.toml; with neither, the path starts at the working
// directory.
std::filesystem::path GameConfig::DefaultPath() {
  std::filesystem::path folder;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    folder = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    folder = std::filesystem::path(home) / ".config";
  else
    folder = std::filesystem::current_path();
  return folder / "gravelon" / "gravelon.toml";
}

// Reads the file once; later edits to it show only after Reload.
const GameConfig& GameConfig::Get() {
  if (!g_loaded) Reload();
  return g_config;
}

const GameConfig& GameConfig::Reload() {
  // Assigns into the same object, so references returned earlier see the new values, but pointers
  // or views into its strings may no longer be valid. Settings missing from the new file return to
  // their defaults, because Read starts from a fresh config.
  g_config = Read(DefaultPath());
  g_loaded = true;
  return g_config;
}

}  // namespace gravelon
