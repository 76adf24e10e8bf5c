#pragma once
// A prepared SQLite statement that binds, steps and resets; values are always bound,
// never pasted into SQL text.
#include <sqlite3.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace server {

class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, const char* sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Binding starts a new use: the previous one is reset. Indexes start at 1.
  SqliteStatement& Bind(int index, std::string_view text);
  SqliteStatement& BindBlob(int index, std::string_view bytes);
  SqliteStatement& Bind(int index, std::int64_t value);

  // SQLITE_ROW or SQLITE_DONE; throws SqliteError on anything else.
  bool Step();
  void Reset();

  std::string Text(int column) const;
  std::string Blob(int column) const;
  std::int64_t Int(int column) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
  bool fresh_ = true;
};

struct SqliteError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void ExecuteSql(sqlite3* db, const char* sql);

}  // namespace server
