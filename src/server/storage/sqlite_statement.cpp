/*
 * Wraps one prepared SQLite statement for repeated use: bind values, step, read columns, reset. A
 * flag notes whether the statement was stepped since its last reset, so the first bind of a new
 * use clears the old one and later binds add to it. A failed prepare or step throws SqliteError.
 */
#include "server/storage/sqlite_statement.h"

#include <stdexcept>

namespace server {

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) : db_(db) {
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) !=
      SQLITE_OK) {
    throw SqliteError(std::string("prepare: ") + sqlite3_errmsg(db));
  }
}

// Must run before the connection is closed: sqlite3_close refuses while a statement is still open
// on it.
SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

void SqliteStatement::Reset() {
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
  fresh_ = true;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
  if (!fresh_) Reset();
  sqlite3_bind_text(statement_, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
  return *this;
}

// The bytes are not copied, unlike text, so the caller must keep them alive and unchanged until
// the statement has been stepped.
SqliteStatement& SqliteStatement::BindBlob(int index, std::string_view bytes) {
  if (!fresh_) Reset();
  // A zero-length blob must still be a blob, not NULL.
  sqlite3_bind_blob64(statement_, index, bytes.empty() ? "" : bytes.data(), bytes.size(),
                      SQLITE_STATIC);
  return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
  if (!fresh_) Reset();
  sqlite3_bind_int64(statement_, index, value);
  return *this;
}

bool SqliteStatement::Step() {
  fresh_ = false;
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // Copied before the reset, since a later SQLite call may overwrite the message.
  const std::string message = sqlite3_errmsg(db_);
  sqlite3_reset(statement_);
  throw SqliteError(message);
}

std::string SqliteStatement::Text(int column) const {
  // Fetched before its length is asked for, because the fetch may convert the value and change its
  // size. NULL becomes an empty string.
  const auto* text = sqlite3_column_text(statement_, column);
  return text ? std::string(reinterpret_cast<const char*>(text),
                            std::size_t(sqlite3_column_bytes(statement_, column)))
              : std::string();
}

std::string SqliteStatement::Blob(int column) const {
  const void* bytes = sqlite3_column_blob(statement_, column);
  return bytes ? std::string(static_cast<const char*>(bytes),
                             std::size_t(sqlite3_column_bytes(statement_, column)))
               : std::string();
}

std::int64_t SqliteStatement::Int(int column) const {
  return sqlite3_column_int64(statement_, column);
}

void ExecuteSql(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : "unknown error";
    sqlite3_free(message);
    throw SqliteError(text);
  }
}

}  // namespace server
