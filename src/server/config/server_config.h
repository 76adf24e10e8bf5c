#pragma once
// Everything gravelond can be told, with its defaults: from gravelond.toml, then flags.
#include <filesystem>
#include <string>

#include "server/accounts/cloud_files.h"
#include "server/limits/token_bucket.h"
#include "server/result.h"

namespace server {

inline constexpr int kDefaultHttpPort = 47110;
inline constexpr int kDefaultRoomPort = 47111;  // UDP, the room service

// What the identity providers need; read here, used by their implementation.
struct IdentitySettings {
  std::string googleWebClientId;  // the "aud" of the game's Google ID tokens
  std::string googleJwksUrl = "https://www.googleapis.com/oauth2/v3/certs";
  std::string googleIssuers = "https://accounts.google.com accounts.google.com";
  std::string playGamesTokenEndpoint = "https://oauth2.googleapis.com/token";
  std::string playGamesClientId;
  std::filesystem::path playGamesClientSecretFile;  // a file, so the secret is not in the toml
  int googleLeewaySeconds = 60;                     // clock difference allowed with the provider
  int googleKeyRefetchSeconds = 30;                 // at least this long between key set fetches
  // true: the player is the sub of the token answer's id_token; false: the player-info URL
  // is asked with the access token.
  bool playGamesIdentifyByIdToken = false;
  std::string playGamesPlayerInfoUrl = "https://games.googleapis.com/games/v1/players/me";
  std::string playGamesSubjectField = "playerId";
  std::string playGamesNameField = "displayName";
  std::string playGamesIdTokenAudience;  // empty: the Play Games client id
  // Plain http:// provider URLs on loopback (a local fake provider); never in production.
  bool allowLoopbackHttp = false;
  int connectTimeoutMs = 3000;
  int readTimeoutMs = 5000;
};

// The room service gravelond runs beside the accounts, on the same address over UDP.
struct RoomSettings {
  bool enabled = true;
  int port = kDefaultRoomPort;  // 0: any free port
  int maxConnections = 2048;    // players connected at once (at most 4095)
  int maxRooms = 1000;
  int peerTimeoutMs = 20000;   // silence after which a player is dropped
  int helloTimeoutMs = 10000;  // a connection must present its ticket within this
  // A seated player's link fell silent: how long, from the start of the silence, its
  // seat waits for it to resume.
  int seatGraceMs = 20000;
};

struct ServerConfig {
  std::string listenAddress = "127.0.0.1";
  int port = kDefaultHttpPort;  // 0: any free port
  std::filesystem::path dataDir;
  std::filesystem::path tlsCertificate;
  std::filesystem::path tlsPrivateKey;
  bool insecure = false;  // plain HTTP on an address other than loopback
  // One thread serves one connection for as long as it is kept alive, so this bounds the
  // clients served at once.
  int threads = 64;
  CloudFileLimits files;
  bool rateLimits = true;
  BucketSettings perAddress{.ratePerSecond = 20, .burst = 40};
  BucketSettings perPlayer{.ratePerSecond = 10, .burst = 30};
  int readTimeoutSeconds = 10;
  int writeTimeoutSeconds = 10;
  int keepAliveSeconds = 5;
  // Empty: <data>/room_ticket_key.pem, made at the first start.
  std::filesystem::path ticketPrivateKey;
  IdentitySettings identity;
  RoomSettings rooms;
};

// $XDG_DATA_HOME/gravelond, else ~/.local/share/gravelond.
std::filesystem::path DefaultDataDir();
// $XDG_CONFIG_HOME/gravelond/gravelond.toml, else ~/.config/gravelond/gravelond.toml.
std::filesystem::path DefaultConfigFile();

// Reads a gravelond.toml over `config`; keys it does not name keep their value.
Status LoadConfigFile(const std::filesystem::path& path, ServerConfig& config);

// Refuses settings that cannot work (a port out of range, one of the TLS files alone).
Status CheckConfig(const ServerConfig& config);

bool IsLoopbackAddress(std::string_view address);

}  // namespace server
