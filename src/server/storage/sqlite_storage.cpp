/*
 * Keeps players, their identities, sessions and files in one SQLite database in WAL mode. Calls
 * share one connection and one set of prepared statements under a mutex; changes go through Write,
 * which wraps them in a transaction and picks how durable the commit is. A commit that leaves the
 * log long wakes a background thread, which copies the log into the database over a second
 * connection. SQLite exceptions thrown while a call runs its statements come back as error
 * results.
 */
#include "server/storage/sqlite_storage.h"

#include <sqlite3.h>

#include "server/storage/sqlite_statement.h"

namespace server {
namespace {

// Runs at every start: IF NOT EXISTS leaves present tables as they are, so editing a column here
// does not change a database that already has the table. The key on (provider, subject) lets an
// identity belong to one player at a time. The size column lets listing and quota sums work
// without reading the file contents.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players(
  id TEXT PRIMARY KEY,
  display_name TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL,
  last_seen_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS identities(
  provider TEXT NOT NULL,
  subject TEXT NOT NULL,
  player_id TEXT NOT NULL REFERENCES players(id),
  linked_at INTEGER NOT NULL,
  PRIMARY KEY(provider, subject)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS identities_by_player ON identities(player_id, provider);
CREATE TABLE IF NOT EXISTS sessions(
  token_hash BLOB PRIMARY KEY,
  player_id TEXT NOT NULL REFERENCES players(id),
  expires_at INTEGER NOT NULL,
  created_at INTEGER NOT NULL) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions(expires_at);
CREATE TABLE IF NOT EXISTS files(
  player_id TEXT NOT NULL REFERENCES players(id),
  key TEXT NOT NULL,
  version INTEGER NOT NULL,
  size INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  bytes BLOB NOT NULL,
  PRIMARY KEY(player_id, key));
)sql";

// The log is copied into the database once it holds this many pages (4 KiB each)...
constexpr int kCheckpointPages = 2000;
// ...and a writer copies it itself past this, should the checkpointer fall behind.
constexpr int kInlineCheckpointPages = 64000;

// Opened with NOMUTEX, so SQLite does no locking of its own on the connection: two threads must
// not use it at once. The main connection relies on mutex_ for that, and the second is left to the
// checkpoint thread once that thread has started.
sqlite3* OpenDatabase(const std::filesystem::path& path) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails. It carries the message, which is
    // copied here before the handle is closed.
    std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw SqliteError("cannot open " + path.string() + ": " + message);
  }
  return db;
}

Error StorageFailure(const std::exception& e) {
  return MakeError(ErrorCode::kInternal, std::string("storage: ") + e.what());
}

}  // namespace

// Prepares every statement once, so the tables must exist first. The statements are shared between
// calls, so one may be used only while mutex_ is held, and a query must be reset when its rows
// have been read: an open read keeps its snapshot and can hold back checkpoints.
struct SqliteStorage::Statements {
  explicit Statements(sqlite3* db)
      : findIdentity(db, "SELECT player_id FROM identities WHERE provider=?1 AND subject=?2"),
        insertPlayer(db,
                     "INSERT INTO players(id, display_name, created_at, last_seen_at) "
                     "VALUES(?1, ?2, ?3, ?3)"),
        insertIdentity(db,
                       "INSERT INTO identities(provider, subject, player_id, linked_at) "
                       "VALUES(?1, ?2, ?3, ?4)"),
        bindIdentity(db,
                     "INSERT INTO identities(provider, subject, player_id, linked_at) "
                     "VALUES(?1, ?2, ?3, ?4) ON CONFLICT(provider, subject) DO UPDATE "
                     "SET player_id=excluded.player_id, linked_at=excluded.linked_at"),
        providerOfPlayer(db,
                         "SELECT subject FROM identities WHERE player_id=?1 AND provider=?2 "
                         "LIMIT 1"),
        linkedProviders(db,
                        "SELECT DISTINCT provider FROM identities WHERE player_id=?1 AND "
                        "provider<>'device' ORDER BY provider"),
        touchPlayer(db, "UPDATE players SET last_seen_at=?2 WHERE id=?1"),
        findPlayer(db,
                   "SELECT id, display_name, created_at, last_seen_at FROM players WHERE id=?1"),
        setDisplayName(db, "UPDATE players SET display_name=?2 WHERE id=?1"),
        insertSession(db,
                      "INSERT INTO sessions(token_hash, player_id, expires_at, created_at) "
                      "VALUES(?1, ?2, ?3, ?4)"),
        findSession(db, "SELECT player_id, expires_at FROM sessions WHERE token_hash=?1"),
        extendSession(db, "UPDATE sessions SET expires_at=?2 WHERE token_hash=?1"),
        deleteSession(db, "DELETE FROM sessions WHERE token_hash=?1"),
        purgeSessions(db, "DELETE FROM sessions WHERE expires_at<?1"),
        listFiles(db,
                  "SELECT key, size, version, updated_at FROM files WHERE player_id=?1 "
                  "ORDER BY key"),
        loadFile(db,
                 "SELECT key, size, version, updated_at, bytes FROM files "
                 "WHERE player_id=?1 AND key=?2"),
        fileVersion(db, "SELECT version FROM files WHERE player_id=?1 AND key=?2"),
        otherFilesSize(db,
                       "SELECT COALESCE(SUM(size), 0) FROM files WHERE player_id=?1 AND key<>?2"),
        saveFile(db,
                 "INSERT INTO files(player_id, key, version, size, updated_at, bytes) "
                 "VALUES(?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(player_id, key) DO UPDATE SET "
                 "version=excluded.version, size=excluded.size, "
                 "updated_at=excluded.updated_at, bytes=excluded.bytes"),
        begin(db, "BEGIN IMMEDIATE"),
        commit(db, "COMMIT"),
        rollback(db, "ROLLBACK") {}

  SqliteStatement findIdentity, insertPlayer, insertIdentity, bindIdentity, providerOfPlayer,
      linkedProviders, touchPlayer, findPlayer, setDisplayName, insertSession, findSession,
      extendSession, deleteSession, purgeSessions, listFiles, loadFile, fileVersion, otherFilesSize,
      saveFile, begin, commit, rollback;
};

// The order matters: settings first, then the schema, then the statements that name its tables.
// The thread starts last, when all it uses is ready.
SqliteStorage::SqliteStorage(const std::filesystem::path& path) : db_(OpenDatabase(path)) {
  try {
    ExecuteSql(db_, "PRAGMA journal_mode=WAL");
    ExecuteSql(db_, "PRAGMA synchronous=FULL");
    // Off by default in SQLite and set per connection. With it, an identity, session or file for
    // an unknown player id fails to insert.
    ExecuteSql(db_, "PRAGMA foreign_keys=ON");
    // Waits up to 5 seconds for a lock held by another connection instead of failing at once.
    ExecuteSql(db_, "PRAGMA busy_timeout=5000");
    // Turns off SQLite's own checkpoint at commit; the hook set below decides when to copy the
    // log.
    ExecuteSql(db_, "PRAGMA wal_autocheckpoint=0");
    ExecuteSql(db_, kSchema);
    statements_ = std::make_unique<Statements>(db_);
    checkpointDb_ = OpenDatabase(path);
    ExecuteSql(checkpointDb_, "PRAGMA synchronous=FULL");
    ExecuteSql(checkpointDb_, "PRAGMA busy_timeout=5000");
  } catch (...) {
    // The destructor does not run when a constructor throws, so everything is released here,
    // statements before the connection they belong to.
    statements_.reset();
    sqlite3_close(checkpointDb_);
    sqlite3_close(db_);
    throw;
  }
  // SQLite keeps one such hook per connection and its automatic checkpoint uses the same slot, so
  // setting wal_autocheckpoint after this would replace the hook.
  sqlite3_wal_hook(db_, &SqliteStorage::OnCommit, this);
  checkpointer_ = std::thread([this] { CheckpointLoop(); });
}

SqliteStorage::~SqliteStorage() {
  {
    // Set under the mutex so that the thread cannot miss it between testing its condition and
    // going to sleep.
    std::lock_guard lock(checkpointMutex_);
    stopping_ = true;
  }
  checkpointWanted_.notify_one();
  // Joined before anything is closed, since the thread may be in the middle of a checkpoint. That
  // checkpoint is finished first.
  checkpointer_.join();
  sqlite3_close(checkpointDb_);
  statements_.reset();
  sqlite3_close(db_);  // the last connection: copies the log in and removes it
}

// SQLite calls this after a commit, on the committing thread, while Write still holds mutex_. With
// 1999 pages in the log nothing happens, with 2000 the thread is woken, and with 64000 (250 MiB)
// the committing thread does the copying itself.
int SqliteStorage::OnCommit(void* self, sqlite3* db, const char*, int walPages) {
  auto& storage = *static_cast<SqliteStorage*>(self);
  if (walPages >= kInlineCheckpointPages) {
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    // The checkpoint's result is left out on purpose of the return value: an error returned here
    // would make the COMMIT report failure although the data is already committed.
    return SQLITE_OK;
  }
  if (walPages >= kCheckpointPages) {
    {
      // Taken while mutex_ is held. The checkpoint thread does not take mutex_, so the two locks
      // cannot deadlock.
      std::lock_guard lock(storage.checkpointMutex_);
      storage.walPages_ = walPages;
    }
    storage.checkpointWanted_.notify_one();
  }
  return SQLITE_OK;
}

void SqliteStorage::CheckpointLoop() {
  std::unique_lock lock(checkpointMutex_);
  while (true) {
    checkpointWanted_.wait(lock, [this] { return stopping_ || walPages_ >= kCheckpointPages; });
    if (stopping_) return;
    // Cleared before the checkpoint, not after it: a commit that reports a long log meanwhile sets
    // it again, and the next wait returns at once instead of losing that report.
    walPages_ = 0;
    // Released for the slow part, or a commit reporting its log length would wait here and hold up
    // every call that needs mutex_.
    lock.unlock();
    // Passive: never waits for the writer, which may go on committing meanwhile.
    sqlite3_wal_checkpoint_v2(checkpointDb_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    lock.lock();
  }
}

// Must be called outside a transaction, where SQLite refuses to change this setting.
void SqliteStorage::SetSync(Sync sync) {
  if (sync == sync_) return;
  // In WAL mode a FULL commit syncs the log, and with it every NORMAL commit before it.
  ExecuteSql(db_, sync == Sync::kToDisk ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
  sync_ = sync;
}

// Runs `body` inside one transaction: an ok result commits, an error result or an exception rolls
// back, so a body may return an error after changing rows and leave no trace. The body must not
// call Write itself, as SQLite refuses a BEGIN inside a transaction.
template <class Body>
auto SqliteStorage::Write(Sync sync, Body&& body) -> decltype(body()) {
  std::lock_guard lock(mutex_);
  try {
    SetSync(sync);
    // BEGIN IMMEDIATE takes the write lock up front, so what the body reads cannot be changed by
    // another connection before it writes.
    statements_->begin.Step();
    statements_->begin.Reset();
  } catch (const std::exception& e) {
    // No transaction was opened, so there is nothing to roll back.
    return StorageFailure(e);
  }
  try {
    auto result = body();
    if (result.ok()) {
      // A failing commit throws and lands in the handler below, so the caller is not told ok for
      // it.
      statements_->commit.Step();
      statements_->commit.Reset();
    } else {
      statements_->rollback.Step();
      statements_->rollback.Reset();
    }
    return result;
  } catch (const std::exception& e) {
    try {
      statements_->rollback.Step();
      statements_->rollback.Reset();
    } catch (const std::exception&) {
      // The transaction is already gone when SQLite rolled it back itself.
    }
    return StorageFailure(e);
  }
}

// Finds the identity's player or creates one with `newPlayerId`, which goes unused when the
// identity is known. The first lookup only chooses the sync mode, which must be set before the
// transaction begins; the lookup inside decides what happens.
Result<SignedInPlayer> SqliteStorage::SignInIdentity(const IdentityKey& identity,
                                                     std::string_view newPlayerId,
                                                     std::string_view initialDisplayName,
                                                     std::int64_t nowMs) {
  // A new player must be on disk before its id reaches the client; a repeat sign-in only
  // moves last_seen_at and may stay in the log.
  std::optional<std::string> existing;
  {
    // Held only for this block, because Write locks the same mutex again.
    std::lock_guard lock(mutex_);
    try {
      auto& find = statements_->findIdentity.Bind(1, identity.provider).Bind(2, identity.subject);
      if (find.Step()) existing = find.Text(0);
      find.Reset();
    } catch (const std::exception& e) {
      return StorageFailure(e);
    }
  }
  const Sync sync = existing ? Sync::kToLog : Sync::kToDisk;
  return Write(sync, [&]() -> Result<SignedInPlayer> {
    auto& s = *statements_;
    // Looked up again inside the transaction: another request may have made it meanwhile.
    auto& find = s.findIdentity.Bind(1, identity.provider).Bind(2, identity.subject);
    if (find.Step()) {
      SignedInPlayer player{.playerId = find.Text(0), .created = false};
      find.Reset();
      s.touchPlayer.Bind(1, player.playerId).Bind(2, nowMs).Step();
      return player;
    }
    find.Reset();
    // The player goes in first, since the identity row refers to it. Both are in one transaction,
    // so a failure leaves neither behind.
    s.insertPlayer.Bind(1, newPlayerId).Bind(2, initialDisplayName).Bind(3, nowMs).Step();
    s.insertIdentity.Bind(1, identity.provider)
        .Bind(2, identity.subject)
        .Bind(3, newPlayerId)
        .Bind(4, nowMs)
        .Step();
    return SignedInPlayer{.playerId = std::string(newPlayerId), .created = true};
  });
}

// Points the identity at this player even if it belonged to another one, where LinkIdentity would
// refuse. An unknown identity is inserted.
Status SqliteStorage::BindIdentity(const IdentityKey& identity, std::string_view playerId,
                                   std::int64_t nowMs) {
  return Write(Sync::kToDisk, [&]() -> Status {
    statements_->bindIdentity.Bind(1, identity.provider)
        .Bind(2, identity.subject)
        .Bind(3, playerId)
        .Bind(4, nowMs)
        .Step();
    return Ok{};
  });
}

// Adds an identity without taking it from anyone. Linking the same one to the same player again is
// ok and changes nothing. A player who already has a different subject of that provider is
// refused. The checks and the insert share a transaction, so two requests cannot both pass.
Status SqliteStorage::LinkIdentity(const IdentityKey& identity, std::string_view playerId,
                                   std::int64_t nowMs) {
  return Write(Sync::kToDisk, [&]() -> Status {
    auto& s = *statements_;
    auto& find = s.findIdentity.Bind(1, identity.provider).Bind(2, identity.subject);
    if (find.Step()) {
      // Compared before the reset, after which the row can no longer be read.
      const bool mine = find.Text(0) == playerId;
      find.Reset();
      if (mine) return Ok{};
      return MakeError(ErrorCode::kAlreadyLinked, "this identity is linked to another player");
    }
    find.Reset();
    auto& other = s.providerOfPlayer.Bind(1, playerId).Bind(2, identity.provider);
    const bool hasOther = other.Step();
    other.Reset();
    if (hasOther) {
      return MakeError(ErrorCode::kProviderAlreadyLinked,
                       "the player is already linked to another account of this provider");
    }
    s.insertIdentity.Bind(1, identity.provider)
        .Bind(2, identity.subject)
        .Bind(3, playerId)
        .Bind(4, nowMs)
        .Step();
    return Ok{};
  });
}

// Names each provider once, in order, and leaves out 'device'. An unknown player gives an empty
// list, not an error.
Result<std::vector<std::string>> SqliteStorage::LinkedProviders(std::string_view playerId) {
  std::lock_guard lock(mutex_);
  try {
    std::vector<std::string> providers;
    auto& query = statements_->linkedProviders.Bind(1, playerId);
    while (query.Step()) providers.push_back(query.Text(0));
    query.Reset();
    return providers;
  } catch (const std::exception& e) {
    return StorageFailure(e);
  }
}

// An unknown id is an ok result holding nullopt; an error means that the storage failed.
Result<std::optional<PlayerRecord>> SqliteStorage::FindPlayer(std::string_view playerId) {
  std::lock_guard lock(mutex_);
  try {
    auto& query = statements_->findPlayer.Bind(1, playerId);
    std::optional<PlayerRecord> player;
    if (query.Step()) {
      // Columns count from 0 in the order of the SELECT, while bound parameters count from 1.
      // Changing the query's column list means changing these numbers too.
      player = PlayerRecord{.id = query.Text(0),
                            .displayName = query.Text(1),
                            .createdAtMs = query.Int(2),
                            .lastSeenAtMs = query.Int(3)};
    }
    query.Reset();
    return player;
  } catch (const std::exception& e) {
    return StorageFailure(e);
  }
}

Status SqliteStorage::SetDisplayName(std::string_view playerId, std::string_view name) {
  return Write(Sync::kToDisk, [&]() -> Status {
    statements_->setDisplayName.Bind(1, playerId).Bind(2, name).Step();
    // Counts rows matched, so setting the same name again still gives 1 and 0 means an unknown id.
    // It reports on the connection's latest change, so it must be read while Write holds the
    // mutex.
    if (sqlite3_changes(db_) == 0) return MakeError(ErrorCode::kNotFound, "no such player");
    return Ok{};
  });
}

Status SqliteStorage::InsertSession(std::string_view tokenHash, std::string_view playerId,
                                    std::int64_t expiresAtMs, std::int64_t nowMs) {
  // Not synced at commit: a power cut may lose the newest sessions, but it does not damage the
  // database.
  return Write(Sync::kToLog, [&]() -> Status {
    statements_->insertSession.BindBlob(1, tokenHash)
        .Bind(2, playerId)
        .Bind(3, expiresAtMs)
        .Bind(4, nowMs)
        .Step();
    // Cheap thanks to the index: keeps the table to the sessions that can still be used.
    statements_->purgeSessions.Bind(1, nowMs).Step();
    return Ok{};
  });
}

// Does not look at the expiry: a session past its time is still returned until a purge removes it,
// with expiresAtMs for the caller to compare.
Result<std::optional<SessionRecord>> SqliteStorage::FindSession(std::string_view tokenHash) {
  std::lock_guard lock(mutex_);
  try {
    auto& query = statements_->findSession.BindBlob(1, tokenHash);
    std::optional<SessionRecord> session;
    if (query.Step())
      session = SessionRecord{.playerId = query.Text(0), .expiresAtMs = query.Int(1)};
    query.Reset();
    return session;
  } catch (const std::exception& e) {
    return StorageFailure(e);
  }
}

// Sets the new expiry as given, even if it is earlier than the old one. An unknown token changes
// no row and is still ok.
Status SqliteStorage::ExtendSession(std::string_view tokenHash, std::int64_t expiresAtMs) {
  return Write(Sync::kToLog, [&]() -> Status {
    statements_->extendSession.BindBlob(1, tokenHash).Bind(2, expiresAtMs).Step();
    return Ok{};
  });
}

Status SqliteStorage::DeleteSession(std::string_view tokenHash) {
  // Synced: a sign-out must not come back after a power cut.
  return Write(Sync::kToDisk, [&]() -> Status {
    // Deleting a session that is already gone is ok too, so signing out twice does no harm.
    statements_->deleteSession.BindBlob(1, tokenHash).Step();
    return Ok{};
  });
}

// Gives the files' details in key order without their contents; LoadFile reads those one file at a
// time.
Result<std::vector<FileInfo>> SqliteStorage::ListFiles(std::string_view playerId) {
  std::lock_guard lock(mutex_);
  try {
    std::vector<FileInfo> files;
    auto& query = statements_->listFiles.Bind(1, playerId);
    while (query.Step()) {
      files.push_back(FileInfo{.key = query.Text(0),
                               .size = query.Int(1),
                               .version = query.Int(2),
                               .updatedAtMs = query.Int(3)});
    }
    query.Reset();
    return files;
  } catch (const std::exception& e) {
    return StorageFailure(e);
  }
}

Result<std::optional<StoredFile>> SqliteStorage::LoadFile(std::string_view playerId,
                                                          std::string_view key) {
  std::lock_guard lock(mutex_);
  try {
    auto& query = statements_->loadFile.Bind(1, playerId).Bind(2, key);
    std::optional<StoredFile> file;
    if (query.Step()) {
      file = StoredFile{.info = FileInfo{.key = query.Text(0),
                                         .size = query.Int(1),
                                         .version = query.Int(2),
                                         .updatedAtMs = query.Int(3)},
                        .bytes = query.Blob(4)};
    }
    query.Reset();
    return file;
  } catch (const std::exception& e) {
    return StorageFailure(e);
  }
}

// Stores a file if the version and the quota allow it. Both checks and the write run in one
// transaction, so two saves based on the same version cannot both succeed: the second one finds
// the number already raised.
Result<FileInfo> SqliteStorage::SaveFile(const FileSave& save) {
  return Write(Sync::kToDisk, [&]() -> Result<FileInfo> {
    auto& s = *statements_;
    auto& version = s.fileVersion.Bind(1, save.playerId).Bind(2, save.key);
    // A file that does not exist counts as version 0, so its first save becomes version 1.
    const std::int64_t stored = version.Step() ? version.Int(0) : 0;
    version.Reset();
    // With version 3 stored, a save that replaces 3 goes on and becomes 4, while one that replaces
    // 2 is a conflict. Replacing 0 means that the file must not exist yet; leaving the version
    // unset overwrites whatever is there.
    if (save.replacesVersion && *save.replacesVersion != stored) {
      return MakeError(ErrorCode::kVersionConflict,
                       "the stored file is version " + std::to_string(stored));
    }
    // Leaves out the file being saved, because its old bytes are about to be replaced. The sum
    // gives one row even for a player without files, where COALESCE turns NULL into 0.
    auto& others = s.otherFilesSize.Bind(1, save.playerId).Bind(2, save.key);
    others.Step();
    const std::int64_t otherBytes = others.Int(0);
    others.Reset();
    // Reaching the quota exactly is allowed: with 700 bytes in other files and a quota of 1000, a
    // save of 300 passes and one of 301 is refused.
    if (otherBytes + std::int64_t(save.bytes.size()) > save.quotaBytes) {
      return MakeError(ErrorCode::kQuotaExceeded, "the player's files would exceed the quota");
    }
    const FileInfo info{.key = std::string(save.key),
                        .size = std::int64_t(save.bytes.size()),
                        .version = stored + 1,
                        .updatedAtMs = save.nowMs};
    // The contents are bound without a copy, which works because the statement is stepped in this
    // same expression while `save` is still alive.
    s.saveFile.Bind(1, save.playerId)
        .Bind(2, save.key)
        .Bind(3, info.version)
        .Bind(4, info.size)
        .Bind(5, info.updatedAtMs)
        .BindBlob(6, save.bytes)
        .Step();
    return info;
  });
}

}  // namespace server
