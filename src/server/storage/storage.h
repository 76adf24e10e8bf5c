#pragma once
// What the accounts and cloud-save service keeps, behind an interface so that another
// database (PostgreSQL, for several hosts) can replace SQLite. Times are Unix milliseconds.
// Implementations are called from several request threads at once.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/result.h"

namespace server {

struct PlayerRecord {
  std::string id;
  std::string displayName;  // empty until the player (or a provider) gives one
  std::int64_t createdAtMs = 0;
  std::int64_t lastSeenAtMs = 0;
};

// An account of a sign-in way: provider "device" (subject: the hash of the device
// credential), "google" or "play_games" (subject: the provider's account id).
struct IdentityKey {
  std::string provider;
  std::string subject;
};

struct SignedInPlayer {
  std::string playerId;
  bool created = false;  // the identity was new and a player was made for it
};

struct SessionRecord {
  std::string playerId;
  std::int64_t expiresAtMs = 0;
};

struct FileInfo {
  std::string key;
  std::int64_t size = 0;
  std::int64_t version = 0;  // 1 for the first save, one more for each later one
  std::int64_t updatedAtMs = 0;
};

struct StoredFile {
  FileInfo info;
  std::string bytes;
};

struct FileSave {
  std::string_view playerId;
  std::string_view key;
  std::string_view bytes;
  std::optional<std::int64_t> replacesVersion;  // 0: "there is no such file yet"
  std::int64_t quotaBytes = 0;                  // all of the player's files together
  std::int64_t nowMs = 0;
};

class Storage {
 public:
  virtual ~Storage() = default;

  // The player of `identity`, or (atomically) a new player `newPlayerId` owning it.
  virtual Result<SignedInPlayer> SignInIdentity(const IdentityKey& identity,
                                                std::string_view newPlayerId,
                                                std::string_view initialDisplayName,
                                                std::int64_t nowMs) = 0;
  // Gives `identity` to `playerId`, taking it from any player that had it (a device that
  // signs in with Google follows the Google account).
  virtual Status BindIdentity(const IdentityKey& identity, std::string_view playerId,
                              std::int64_t nowMs) = 0;
  // Adds `identity` to `playerId`: kAlreadyLinked when another player has it,
  // kProviderAlreadyLinked when the player has another identity of that provider.
  virtual Status LinkIdentity(const IdentityKey& identity, std::string_view playerId,
                              std::int64_t nowMs) = 0;
  // The providers (not devices) linked to the player.
  virtual Result<std::vector<std::string>> LinkedProviders(std::string_view playerId) = 0;

  virtual Result<std::optional<PlayerRecord>> FindPlayer(std::string_view playerId) = 0;
  virtual Status SetDisplayName(std::string_view playerId, std::string_view name) = 0;

  // Sessions are found by the hash of their token; the token itself is never stored.
  virtual Status InsertSession(std::string_view tokenHash, std::string_view playerId,
                               std::int64_t expiresAtMs, std::int64_t nowMs) = 0;
  virtual Result<std::optional<SessionRecord>> FindSession(std::string_view tokenHash) = 0;
  virtual Status ExtendSession(std::string_view tokenHash, std::int64_t expiresAtMs) = 0;
  virtual Status DeleteSession(std::string_view tokenHash) = 0;

  virtual Result<std::vector<FileInfo>> ListFiles(std::string_view playerId) = 0;
  virtual Result<std::optional<StoredFile>> LoadFile(std::string_view playerId,
                                                     std::string_view key) = 0;
  // Replaces the file and returns its new version once the save is on disk;
  // kVersionConflict when `replacesVersion` is given and is not the stored version,
  // kQuotaExceeded when the player's files would outgrow `quotaBytes`.
  virtual Result<FileInfo> SaveFile(const FileSave& save) = 0;
};

}  // namespace server
