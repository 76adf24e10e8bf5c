/*
 * Keeps the device's values in one process-wide State and mirrors them to a file. Each public read
 * or write first checks the key, then goes through Loaded, which reads the file when memory holds
 * nothing yet or the folder has changed. A write changes the map first and saves afterwards, so a
 * failed save leaves the new value readable for the rest of the session. A file that could not be
 * opened is marked in State, and Save then refuses to replace it.
 */
#include "core/device_store.h"

#include "core/atomic_file.h"
#include "core/save_failure_notice.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/session_resets.h"

namespace gravelon {
namespace {

// The values belong to the file at path; Loaded compares that path on each call to notice a moved
// folder.
struct State {
  bool loaded = false;
  std::filesystem::path path;
  StoreMap values;
  std::string unreadable;  // why the file could not be opened: then it is never written
};

SaveFailureNotice& Notice() {
  static SaveFailureNotice notice("THE SETTINGS OF THIS DEVICE");
  return notice;
}

// A function-local static is built at its first use, so it is ready even for code that runs during
// static initialisation.
State& S() {
  static State state;
  return state;
}

// A new session forgets it; the next call loads it again from the data folder.
[[maybe_unused]] const bool kSessionReset = engine::SessionResets::Add("device store", [] {
  S() = State{};
  Notice().Succeeded();
});

// Loads on first use, and again after the data folder moved (tests, --data-dir).
State& Loaded() {
  auto& s = S();
  auto path = engine::App::dataFolder() / DeviceStore::kFileName;
  // A reload replaces the whole map, so changes that were kept in memory only, after a failed
  // save, are lost when the folder changes.
  if (!s.loaded || path != s.path) {
    LoadedStore loaded = LoadStoreFile(path, StoreKind::Device);
    s.values = std::move(loaded.values);
    s.unreadable = std::move(loaded.unreadable);
    s.path = std::move(path);
    s.loaded = true;
  }
  return s;
}

// Every change writes the whole store, so a failed save is retried by the next change.
void Save(const State& s) {
  std::string error;
  if (!s.unreadable.empty()) {
    engine::log::Error(
        "DeviceStore cannot save, the change is kept in memory only: {} could not be "
        "opened ({}), so nothing is written over it until the next start",
        s.path.string(), s.unreadable);
    // A refusal is reported apart from a failed write: here nothing was attempted, and the next
    // change is refused as well.
    Notice().Refused(s.unreadable);
  } else if (!WriteFileAtomically(s.path, EncodeStore(StoreKind::Device, s.values), &error)) {
    engine::log::Error("DeviceStore cannot save, the change is kept in memory only: {}", error);
    Notice().Failed(error);
  } else {
    Notice().Succeeded();
  }
}

bool KeyUsable(std::string_view op, std::string_view key) {
  if (!key.empty()) return true;
  engine::log::Error("DeviceStore.{}: empty key rejected", op);
  return false;
}

// The explicit T(...) is needed for ReadString, whose default is a string_view: that does not
// convert to std::string implicitly. The result is a copy, so later writes do not affect it.
template <class T, class Default>
T Read(std::string_view op, std::string_view key, Default&& defaultValue) {
  if (!KeyUsable(op, key)) return T(std::forward<Default>(defaultValue));
  if (const T* value = FindTyped<T>(Loaded().values, key, "DeviceStore", op)) return *value;
  return T(std::forward<Default>(defaultValue));
}

void Write(std::string_view op, std::string_view key, StoreValue value) {
  if (!KeyUsable(op, key)) return;
  auto& s = Loaded();
  // The map has to change before Save, which encodes it as it stands.
  PutValue(s.values, key, std::move(value), "DeviceStore", op);
  Save(s);
}

}  // namespace

std::int32_t DeviceStore::ReadInt(std::string_view key, std::int32_t defaultValue) {
  return Read<std::int32_t>("ReadInt", key, defaultValue);
}
float DeviceStore::ReadFloat(std::string_view key, float defaultValue) {
  return Read<float>("ReadFloat", key, defaultValue);
}
bool DeviceStore::ReadBool(std::string_view key, bool defaultValue) {
  return Read<bool>("ReadBool", key, defaultValue);
}
std::string DeviceStore::ReadString(std::string_view key, std::string_view defaultValue) {
  return Read<std::string>("ReadString", key, defaultValue);
}

void DeviceStore::WriteInt(std::string_view key, std::int32_t value) {
  Write("WriteInt", key, value);
}
void DeviceStore::WriteFloat(std::string_view key, float value) { Write("WriteFloat", key, value); }
void DeviceStore::WriteBool(std::string_view key, bool value) { Write("WriteBool", key, value); }
void DeviceStore::WriteString(std::string_view key, std::string value) {
  Write("WriteString", key, std::move(value));
}

bool DeviceStore::HasValue(std::string_view key) {
  // The key check comes first, so an empty key gives false without loading the file.
  return KeyUsable("HasValue", key) && Loaded().values.contains(key);
}

void DeviceStore::RemoveAll() {
  auto& s = Loaded();
  s.values.clear();
  std::error_code ec;
  // Removing a file that does not exist sets no error, so a store that was never saved takes the
  // success branch.
  std::filesystem::remove(s.path, ec);
  if (ec) {
    engine::log::Error("DeviceStore.RemoveAll cannot delete {}: {}",
                       engine::log::Printable(s.path.string(), engine::log::kPrintablePathBytes),
                       ec.message());
    Save(s);  // an empty file reads the same as none
  } else {
    // With the reason cleared, the next write creates a new file instead of being refused.
    s.unreadable.clear();  // the file that was not ours to overwrite is gone
  }
}

// This is the live map, not a copy: later writes, a RemoveAll or a reload show through the
// reference.
const StoreMap& DeviceStore::Values() { return Loaded().values; }

std::string DeviceStore::FilePath() { return Loaded().path.string(); }

}  // namespace gravelon
