#pragma once
// What belongs to the device rather than to a profile: a process-wide key-value store,
// always available, backed by "device.prefs" in the persistent data folder. It loads on
// first use (and again when the data folder changes) and saves crash-safely at every
// change. Never uploaded. A new session forgets what it had in memory and loads again.
// Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/store_file.h"

namespace gravelon {

class DeviceStore {
 public:
  static constexpr std::string_view kFileName = "device.prefs";

  // The stored value, or `defaultValue` when the key is absent, holds another type or is
  // empty (an error).
  static std::int32_t ReadInt(std::string_view key, std::int32_t defaultValue = 0);
  static float ReadFloat(std::string_view key, float defaultValue = 0);
  static bool ReadBool(std::string_view key, bool defaultValue = false);
  static std::string ReadString(std::string_view key, std::string_view defaultValue = {});

  // Replace any earlier value of any type and save. An empty key is rejected (an error).
  static void WriteInt(std::string_view key, std::int32_t value);
  static void WriteFloat(std::string_view key, float value);
  static void WriteBool(std::string_view key, bool value);
  static void WriteString(std::string_view key, std::string value);

  static bool HasValue(std::string_view key);
  // Deletes every key (and the file).
  static void RemoveAll();

  // Every key, for inspection.
  static const StoreMap& Values();
  // Full path of the file behind the store.
  static std::string FilePath();
};

}  // namespace gravelon
