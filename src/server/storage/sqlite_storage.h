#pragma once
// Storage in one SQLite database in write-ahead-log mode. Saves and new players are synced
// to disk before they are acknowledged; a session written at a repeat sign-in is only
// written to the log (it survives the process being killed; a power cut may lose it, and
// the client then signs in again).
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "server/storage/storage.h"

struct sqlite3;

namespace server {

class SqliteStatement;

class SqliteStorage final : public Storage {
 public:
  // Opens (creating when missing) `path`; throws SqliteError when it cannot.
  explicit SqliteStorage(const std::filesystem::path& path);
  ~SqliteStorage() override;

  Result<SignedInPlayer> SignInIdentity(const IdentityKey& identity, std::string_view newPlayerId,
                                        std::string_view initialDisplayName,
                                        std::int64_t nowMs) override;
  Status BindIdentity(const IdentityKey& identity, std::string_view playerId,
                      std::int64_t nowMs) override;
  Status LinkIdentity(const IdentityKey& identity, std::string_view playerId,
                      std::int64_t nowMs) override;
  Result<std::vector<std::string>> LinkedProviders(std::string_view playerId) override;
  Result<std::optional<PlayerRecord>> FindPlayer(std::string_view playerId) override;
  Status SetDisplayName(std::string_view playerId, std::string_view name) override;
  Status InsertSession(std::string_view tokenHash, std::string_view playerId,
                       std::int64_t expiresAtMs, std::int64_t nowMs) override;
  Result<std::optional<SessionRecord>> FindSession(std::string_view tokenHash) override;
  Status ExtendSession(std::string_view tokenHash, std::int64_t expiresAtMs) override;
  Status DeleteSession(std::string_view tokenHash) override;
  Result<std::vector<FileInfo>> ListFiles(std::string_view playerId) override;
  Result<std::optional<StoredFile>> LoadFile(std::string_view playerId,
                                             std::string_view key) override;
  Result<FileInfo> SaveFile(const FileSave& save) override;

 private:
  struct Statements;
  enum class Sync { kToDisk, kToLog };
  // Runs `body` in one write transaction under the connection's lock.
  template <class Body>
  auto Write(Sync sync, Body&& body) -> decltype(body());
  void SetSync(Sync sync);

  static int OnCommit(void* self, sqlite3*, const char*, int walPages);
  void CheckpointLoop();

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;
  Sync sync_ = Sync::kToDisk;

  // Copying the log into the database happens on a thread of its own, off the requests'
  // path: a 100 KB save would otherwise pay for copying the saves before it.
  sqlite3* checkpointDb_ = nullptr;
  std::mutex checkpointMutex_;
  std::condition_variable checkpointWanted_;
  int walPages_ = 0;
  bool stopping_ = false;
  std::thread checkpointer_;
};

}  // namespace server
