#pragma once
// The settings the implementer supplies: the store identifier, the social and support
// links and the advertising identifiers. They come from gravelon.toml in the user's
// config folder; a key that is absent, of the wrong type or not a valid value keeps its
// built-in default (the last two with a warning), and an unknown key is reported.
//
//   [store]    package_name     "com.gravelon.game"
//   [social]   instagram_user   "gravelon.game"
//              youtube_channel  "https://www.youtube.com/@gravelon?sub_confirmation=1"
//   [support]  email            "support@gravelon.example"
//              privacy_policy   "https://gravelon.example/privacy"
//   [ads]      game_id          "5512345"
//              test_mode        true
//   [online]   server           ""   (https://host:port; empty: the embedded server)
//              ca_file          ""   (empty: the system's certificate authorities)
//              google_client_id       ""  (empty: no Google sign-in)
//              google_client_secret   ""  (the installed app's; never logged)
//              google_auth_endpoint   "https://accounts.google.com/o/oauth2/v2/auth"
//              google_token_endpoint  "https://oauth2.googleapis.com/token"
//              play_games_client_id   ""  (empty: no Google Play Games sign-in)
//              play_games_scopes      "openid https://www.googleapis.com/auth/games_lite"
//   [online.regions]  us, asia, in, eu, jp = "https://host:port"  (unset: server)
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace gravelon {

struct GameConfig {
  std::string packageName = "com.gravelon.game";
  std::string instagramUserName = "gravelon.game";
  std::string youtubeChannelURL = "https://www.youtube.com/@gravelon?sub_confirmation=1";
  std::string supportEmail = "support@gravelon.example";
  std::string privacyPolicyURL = "https://gravelon.example/privacy";
  std::string adsGameId = "5512345";
  bool adsTestMode = true;
  std::string onlineServer;
  std::string onlineCaFile;
  std::map<std::string, std::string> onlineRegions;  // region code to server URL
  std::string googleClientId;
  std::string googleClientSecret;
  std::string googleAuthEndpoint = "https://accounts.google.com/o/oauth2/v2/auth";
  std::string googleTokenEndpoint = "https://oauth2.googleapis.com/token";
  std::string playGamesClientId;
  std::string playGamesScopes = "openid https://www.googleapis.com/auth/games_lite";

  // The process's settings, read from DefaultPath() on first use.
  static const GameConfig& Get();
  // Reads DefaultPath() again (after a change of $XDG_CONFIG_HOME in tests).
  static const GameConfig& Reload();

  // $XDG_CONFIG_HOME/gravelon/gravelon.toml, else ~/.config/gravelon/gravelon.toml.
  static std::filesystem::path DefaultPath();
  // The settings in `file`; a missing file gives the defaults without a warning.
  static GameConfig Read(const std::filesystem::path& file);
  // The settings in TOML `text`; `source` names it in warnings.
  static GameConfig Parse(std::string_view text, std::string_view source);

  friend bool operator==(const GameConfig&, const GameConfig&) = default;
};

}  // namespace gravelon
