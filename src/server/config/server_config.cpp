/*
 * Fills a ServerConfig in two separate steps: LoadConfigFile lays the values of a TOML file over
 * what the struct already holds, and CheckConfig judges the result as a whole. Loading does no
 * range checks, so a port of 70000 is stored first and refused only by CheckConfig. The default
 * folders follow the XDG variables and fall back to HOME.
 */
#include "server/config/server_config.h"

#include <toml++/toml.h>
#include <cstdlib>

namespace server {
namespace {

// A variable that is set but empty counts as unset. With XDG_DATA_HOME unset and HOME=/home/game,
// the fallback ".local/share" gives /home/game/.local/share; with neither set, the folder is
// relative to the working directory.
std::filesystem::path XdgFolder(const char* variable, const char* fallback) {
  if (const char* value = std::getenv(variable); value && *value) return value;
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / fallback;
  }
  return std::filesystem::path(".") / fallback;
}

// Overwrites the target only when the key is present and its value converts to T; otherwise the
// earlier value stays, without an error. A missing section behaves like a missing key, because
// toml++ lets an empty node be indexed again.
template <class T>
void Read(const toml::table& table, const char* section, const char* key, T& target) {
  if (auto value = table[section][key].value<T>()) target = *value;
}

// TOML has strings but no paths, so the value is read as a string first. It is stored as written:
// a relative path is later resolved against the working directory, not against the folder of the
// TOML file.
void ReadPath(const toml::table& table, const char* section, const char* key,
              std::filesystem::path& target) {
  if (auto value = table[section][key].value<std::string>()) target = *value;
}

}  // namespace

std::filesystem::path DefaultDataDir() {
  return XdgFolder("XDG_DATA_HOME", ".local/share") / "gravelond";
}

std::filesystem::path DefaultConfigFile() {
  return XdgFolder("XDG_CONFIG_HOME", ".config") / "gravelond" / "gravelond.toml";
}

// The whole file is parsed before the first field is written, so a syntax error leaves the config
// untouched. A file that cannot be opened also arrives as a parse_error, so a caller for whom the
// file is optional must check that it exists first.
Status LoadConfigFile(const std::filesystem::path& path, ServerConfig& config) {
  toml::table table;
  try {
    table = toml::parse_file(path.string());
  } catch (const toml::parse_error& e) {
    return MakeError(ErrorCode::kInvalidRequest,
                     path.string() + ": " + std::string(e.description()));
  }
  Read(table, "server", "listen", config.listenAddress);
  Read(table, "server", "port", config.port);
  ReadPath(table, "server", "data", config.dataDir);
  Read(table, "server", "threads", config.threads);
  Read(table, "server", "insecure", config.insecure);
  ReadPath(table, "tls", "certificate", config.tlsCertificate);
  ReadPath(table, "tls", "private_key", config.tlsPrivateKey);
  Read(table, "limits", "game_data_max_bytes", config.files.sizes.gameDataMaxBytes);
  Read(table, "limits", "other_file_max_bytes", config.files.sizes.otherMaxBytes);
  Read(table, "limits", "player_quota_bytes", config.files.playerQuotaBytes);
  Read(table, "limits", "rate_limits", config.rateLimits);
  Read(table, "limits", "address_requests_per_second", config.perAddress.ratePerSecond);
  Read(table, "limits", "address_burst", config.perAddress.burst);
  Read(table, "limits", "player_requests_per_second", config.perPlayer.ratePerSecond);
  Read(table, "limits", "player_burst", config.perPlayer.burst);
  Read(table, "limits", "read_timeout_seconds", config.readTimeoutSeconds);
  Read(table, "limits", "write_timeout_seconds", config.writeTimeoutSeconds);
  Read(table, "limits", "keep_alive_seconds", config.keepAliveSeconds);
  ReadPath(table, "tickets", "private_key", config.ticketPrivateKey);
  Read(table, "google", "web_client_id", config.identity.googleWebClientId);
  Read(table, "google", "jwks_url", config.identity.googleJwksUrl);
  Read(table, "google", "issuers", config.identity.googleIssuers);
  Read(table, "play_games", "token_endpoint", config.identity.playGamesTokenEndpoint);
  Read(table, "play_games", "client_id", config.identity.playGamesClientId);
  ReadPath(table, "play_games", "client_secret_file", config.identity.playGamesClientSecretFile);
  Read(table, "google", "leeway_seconds", config.identity.googleLeewaySeconds);
  Read(table, "google", "key_refetch_seconds", config.identity.googleKeyRefetchSeconds);
  Read(table, "play_games", "identify_by_id_token", config.identity.playGamesIdentifyByIdToken);
  Read(table, "play_games", "player_info_url", config.identity.playGamesPlayerInfoUrl);
  Read(table, "play_games", "subject_field", config.identity.playGamesSubjectField);
  Read(table, "play_games", "name_field", config.identity.playGamesNameField);
  Read(table, "play_games", "id_token_audience", config.identity.playGamesIdTokenAudience);
  Read(table, "identity", "allow_loopback_http", config.identity.allowLoopbackHttp);
  Read(table, "identity", "connect_timeout_ms", config.identity.connectTimeoutMs);
  Read(table, "identity", "read_timeout_ms", config.identity.readTimeoutMs);
  Read(table, "rooms", "enabled", config.rooms.enabled);
  Read(table, "rooms", "port", config.rooms.port);
  Read(table, "rooms", "max_connections", config.rooms.maxConnections);
  Read(table, "rooms", "max_rooms", config.rooms.maxRooms);
  Read(table, "rooms", "peer_timeout_ms", config.rooms.peerTimeoutMs);
  Read(table, "rooms", "hello_timeout_ms", config.rooms.helloTimeoutMs);
  Read(table, "rooms", "seat_grace_ms", config.rooms.seatGraceMs);
  return Ok{};
}

// Returns the first problem found, so a config with several mistakes reveals them one at a time.
// Gravelond::Start runs this before it touches the disk or the network.
Status CheckConfig(const ServerConfig& config) {
  // Zero is allowed and asks for any free port.
  if (config.port < 0 || config.port > 65535) {
    return MakeError(ErrorCode::kInvalidRequest, "port must be 0 to 65535");
  }
  if (config.rooms.port < 0 || config.rooms.port > 65535) {
    return MakeError(ErrorCode::kInvalidRequest, "room port must be 0 to 65535");
  }
  if (config.rooms.maxConnections < 1 || config.rooms.maxConnections > 4095 ||
      config.rooms.maxRooms < 1) {
    return MakeError(ErrorCode::kInvalidRequest,
                     "rooms need 1 to 4095 connections and at least one room");
  }
  // The two timeouts must be at least 1 ms, while a seat grace of 0 is accepted.
  if (config.rooms.peerTimeoutMs < 1 || config.rooms.helloTimeoutMs < 1 ||
      config.rooms.seatGraceMs < 0) {
    return MakeError(ErrorCode::kInvalidRequest, "room timeouts must be positive");
  }
  // True when exactly one of the two is set. Both set means HTTPS and both empty means plain HTTP.
  if (config.tlsCertificate.empty() != config.tlsPrivateKey.empty()) {
    return MakeError(ErrorCode::kInvalidRequest, "TLS needs both a certificate and a key");
  }
  // Start casts this to an unsigned size for the thread pool, where a negative number would become
  // a huge one.
  if (config.threads < 1 || config.threads > 1024) {
    return MakeError(ErrorCode::kInvalidRequest, "threads must be 1 to 1024");
  }
  if (config.files.sizes.gameDataMaxBytes < 1 || config.files.playerQuotaBytes < 1) {
    return MakeError(ErrorCode::kInvalidRequest, "file limits must be positive");
  }
  if (config.tlsCertificate.empty() && !config.insecure &&
      !IsLoopbackAddress(config.listenAddress)) {
    return MakeError(ErrorCode::kInvalidRequest,
                     "plain HTTP is only served on loopback: configure TLS, or pass --insecure");
  }
  return Ok{};
}

// Compares text and resolves nothing. The prefix covers the rest of the IPv4 loopback range, such
// as 127.0.1.1. Start also uses the answer to choose between an info line and a warning.
bool IsLoopbackAddress(std::string_view address) {
  return address == "localhost" || address == "::1" || address.starts_with("127.");
}

}  // namespace server
