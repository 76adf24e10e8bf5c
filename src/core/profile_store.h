#pragma once
// The player's profile: one process-wide key-value store backed by one file in the
// persistent data folder. Values live in memory while open; the file is written by
// Flush only (Close forgets unsaved changes). A new session starts with it closed. Main
// thread only.
#include <string>
#include <string_view>

#include "core/store_file.h"
#include "engine/color.h"

namespace gravelon {

class ProfileStore {
 public:
  // Opens on `fileName` in engine::Application::persistentDataPath(). An absent file is
  // an empty store; an unreadable one is kept aside (see LoadStoreFile) and the store
  // opens empty. Already open: logs and does nothing.
  static void Open(const std::string& fileName);
  // Forgets every key without writing.
  static void Close();
  static bool IsOpen();

  // "game.bin" for the account's cloud-backed profile, else "user.bin".
  static std::string FileNameFor(bool cloudDataLoaded);
  // Opens the file named by the DeviceStore bool "CloudDataLoaded" (default false).
  static void OpenByFileRule();

  // The stored value, or `defaultValue` when the key is absent, holds another type, the
  // key is empty or the store is closed (the last two log an error).
  static std::int32_t ReadInt(std::string_view key, std::int32_t defaultValue = 0);
  static float ReadFloat(std::string_view key, float defaultValue = 0);
  static bool ReadBool(std::string_view key, bool defaultValue = false);
  static std::string ReadString(std::string_view key, std::string_view defaultValue = {});
  static engine::Color ReadColor(std::string_view key, engine::Color defaultValue = {});

  // Replace any earlier value of any type (a change of type logs a warning). Dropped
  // with an error when the key is empty or the store is closed.
  static void WriteInt(std::string_view key, std::int32_t value);
  static void WriteFloat(std::string_view key, float value);
  static void WriteBool(std::string_view key, bool value);
  static void WriteString(std::string_view key, std::string value);
  static void WriteColor(std::string_view key, engine::Color value);

  static bool HasValue(std::string_view key);
  static void RemoveValue(std::string_view key);
  // Deletes every key and the file itself.
  static void RemoveAll();
  // Deletes another profile file of the data folder ("user.bin" or "game.bin"), open
  // or not; clear data removes both.
  static void RemoveFile(const std::string& fileName);

  // Writes the file crash-safely if anything changed since it was loaded or last
  // written. False (with an error logged) when closed or the write failed.
  static bool Flush();

  // Full path of the open file; empty when closed.
  static std::string FilePath();
  // Every key, for inspection; empty when closed.
  static const StoreMap& Values();
};

}  // namespace gravelon
