#include "core/profile_store.h"

#include "core/atomic_file.h"
#include "core/device_store.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/session_resets.h"

namespace gravelon {
namespace {

struct State {
  bool open = false;
  std::filesystem::path path;
  StoreMap values;
  bool dirty = false;  // memory differs from the file
};

State& S() {
  static State state;
  return state;
}

// A new session starts with it closed, quietly: unsaved changes of the last one are gone.
[[maybe_unused]] const bool kSessionReset =
    engine::SessionResets::Add("profile store", [] { S() = State{}; });

// Logs why a call cannot go ahead; `op` is the method name.
bool Usable(std::string_view op, std::string_view key) {
  if (key.empty()) {
    engine::log::Error("ProfileStore.{}: empty key rejected", op);
    return false;
  }
  if (!S().open) {
    engine::log::Error("ProfileStore.{}(\"{}\") while the store is closed", op, key);
    return false;
  }
  return true;
}

template <class T, class Default>
T Read(std::string_view op, std::string_view key, Default&& defaultValue) {
  if (!Usable(op, key)) return T(std::forward<Default>(defaultValue));
  if (const T* value = FindTyped<T>(S().values, key, "ProfileStore", op)) return *value;
  return T(std::forward<Default>(defaultValue));
}

void Write(std::string_view op, std::string_view key, StoreValue value) {
  if (!Usable(op, key)) return;
  PutValue(S().values, key, std::move(value), "ProfileStore", op);
  S().dirty = true;
}

}  // namespace

void ProfileStore::Open(const std::string& fileName) {
  auto& s = S();
  if (s.open) {
    engine::log::Info("ProfileStore is already open on {}; Open(\"{}\") ignored", s.path.string(),
                      fileName);
    return;
  }
  if (fileName.empty()) {
    engine::log::Error("ProfileStore.Open: empty file name rejected");
    return;
  }
  s.path = engine::Application::persistentDataPath() / fileName;
  s.values = LoadStoreFile(s.path, StoreKind::Profile);
  s.dirty = false;
  s.open = true;
  engine::log::Info("ProfileStore opened {} ({} keys)", s.path.string(), s.values.size());
}

void ProfileStore::Close() {
  if (S().open) engine::log::Info("ProfileStore closed {}", S().path.string());
  S() = State{};
}

bool ProfileStore::IsOpen() { return S().open; }

std::string ProfileStore::FileNameFor(bool cloudDataLoaded) {
  return cloudDataLoaded ? "game.bin" : "user.bin";
}

void ProfileStore::OpenByFileRule() {
  Open(FileNameFor(DeviceStore::ReadBool("CloudDataLoaded", false)));
}

std::int32_t ProfileStore::ReadInt(std::string_view key, std::int32_t defaultValue) {
  return Read<std::int32_t>("ReadInt", key, defaultValue);
}
float ProfileStore::ReadFloat(std::string_view key, float defaultValue) {
  return Read<float>("ReadFloat", key, defaultValue);
}
bool ProfileStore::ReadBool(std::string_view key, bool defaultValue) {
  return Read<bool>("ReadBool", key, defaultValue);
}
std::string ProfileStore::ReadString(std::string_view key, std::string_view defaultValue) {
  return Read<std::string>("ReadString", key, defaultValue);
}
engine::Color ProfileStore::ReadColor(std::string_view key, engine::Color defaultValue) {
  return Read<engine::Color>("ReadColor", key, defaultValue);
}

void ProfileStore::WriteInt(std::string_view key, std::int32_t value) {
  Write("WriteInt", key, value);
}
void ProfileStore::WriteFloat(std::string_view key, float value) {
  Write("WriteFloat", key, value);
}
void ProfileStore::WriteBool(std::string_view key, bool value) { Write("WriteBool", key, value); }
void ProfileStore::WriteString(std::string_view key, std::string value) {
  Write("WriteString", key, std::move(value));
}
void ProfileStore::WriteColor(std::string_view key, engine::Color value) {
  Write("WriteColor", key, value);
}

bool ProfileStore::HasValue(std::string_view key) {
  return Usable("HasValue", key) && S().values.contains(key);
}

void ProfileStore::RemoveValue(std::string_view key) {
  if (!Usable("RemoveValue", key)) return;
  auto& s = S();
  if (auto it = s.values.find(key); it != s.values.end()) {
    s.values.erase(it);
    s.dirty = true;
  }
}

void ProfileStore::RemoveAll() {
  auto& s = S();
  if (!s.open) {
    engine::log::Error("ProfileStore.RemoveAll while the store is closed");
    return;
  }
  s.values.clear();
  std::error_code ec;
  std::filesystem::remove(s.path, ec);
  if (ec)
    engine::log::Error("ProfileStore.RemoveAll cannot delete {}: {}",
                       engine::log::Printable(s.path.string(), engine::log::kPrintablePathBytes),
                       ec.message());
  // An absent file reads as the empty store memory now holds.
  s.dirty = static_cast<bool>(ec);
}

void ProfileStore::RemoveFile(const std::string& fileName) {
  if (fileName.empty() || fileName.find('/') != std::string::npos) {
    engine::log::Error("ProfileStore.RemoveFile: {} is not a profile file name",
                       engine::log::Printable(fileName));
    return;
  }
  const auto path = engine::Application::persistentDataPath() / fileName;
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (ec)
    engine::log::Error("ProfileStore.RemoveFile cannot delete {}: {}",
                       engine::log::Printable(path.string(), engine::log::kPrintablePathBytes),
                       ec.message());
}

bool ProfileStore::Flush() {
  auto& s = S();
  if (!s.open) {
    engine::log::Error("ProfileStore.Flush while the store is closed");
    return false;
  }
  if (!s.dirty) return true;
  std::string error;
  if (!WriteFileAtomically(s.path, EncodeStore(StoreKind::Profile, s.values), &error)) {
    engine::log::Error("ProfileStore.Flush failed, the profile is not saved: {}", error);
    return false;
  }
  s.dirty = false;
  return true;
}

std::string ProfileStore::FilePath() { return S().open ? S().path.string() : std::string(); }

const StoreMap& ProfileStore::Values() { return S().values; }

}  // namespace gravelon
