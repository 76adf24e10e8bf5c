#include "core/profile_store.h"

#include "core/atomic_file.h"
#include "core/device_store.h"
#include "core/save_failure_notice.h"
#include "core/store_image.h"
#include "core/store_writer.h"
#include "engine/app.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "engine/session_resets.h"

namespace gravelon {
namespace {

struct State {
  bool open = false;
  std::filesystem::path path;
  StoreMap values;
  // The file's bytes as the writer puts them together: every change is staged in it.
  std::shared_ptr<StoreImage> image;
  bool dirty = false;           // memory differs from the file, and no write of it is under way
  bool flushPosted = false;     // FlushInBackground asked for a Flush at the next frame
  std::string unreadable;       // why the file could not be opened: then it is never written
  std::uint64_t openCount = 0;  // tells a late completion which opening it belongs to
};

State& S() {
  static State state;
  return state;
}

// Outlives every State: a write started before Close still completes.
StoreWriter& Writer() {
  static StoreWriter writer;
  return writer;
}

SaveFailureNotice& Notice() {
  static SaveFailureNotice notice("YOUR PROGRESS");
  return notice;
}

engine::Task<bool> Resolved(bool value) {
  engine::TaskSource<bool> source;
  source.SetResult(value);
  return source.task();
}

StoreWriter::Done CompleteInto(engine::TaskSource<bool> source);

// Submits a write of the open store's file that sets `source` when it ends.
void SubmitWrite(engine::TaskSource<bool> source) {
  auto& s = S();
  s.image->Commit();
  Writer().Submit(
      s.path, [image = s.image](std::string* error) { return image->Compose(error); },
      CompleteInto(std::move(source)));
}

// Sets `source` when the write ends; a failed write marks the store unsaved again so
// that the next save point tries again.
StoreWriter::Done CompleteInto(engine::TaskSource<bool> source) {
  const std::uint64_t openCount = S().openCount;
  return [source, openCount](WriteOutcome outcome, const std::string& error) mutable {
    auto& s = S();
    const bool current = s.open && s.openCount == openCount;
    if (outcome == WriteOutcome::NoContent && current) {
      // The file the store was opened from is gone or was replaced behind its back, so
      // the entries the writer meant to reuse are not there: the whole store is encoded
      // here, once, and written again.
      if (s.image->BaseLost()) {
        engine::log::Warning("ProfileStore: {}; writing the whole profile", error);
        s.image->StageClear();
        for (const auto& [key, value] : s.values) s.image->Stage(key, value);
      }
      SubmitWrite(std::move(source));
      return;
    }
    if (outcome == WriteOutcome::Failed) {
      engine::log::Error("ProfileStore.Flush failed, the profile is not saved: {}", error);
      if (current) s.dirty = true;
      Notice().Failed(error);
    } else if (outcome == WriteOutcome::Written) {
      Notice().Succeeded();
    }
    source.SetResult(outcome == WriteOutcome::Written);
  };
}

// A new session starts with it closed, quietly: unsaved changes of the last one are gone.
// A write the last session started still completes first.
[[maybe_unused]] const bool kSessionReset = engine::SessionResets::Add("profile store", [] {
  ProfileStore::WaitForPendingWrite();
  Notice().Succeeded();
  const std::uint64_t openCount = S().openCount;
  S() = State{};
  S().openCount = openCount;
});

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
  auto& s = S();
  // Writing back what is stored changes nothing, and gives the next save nothing to do.
  if (auto it = s.values.find(key); it != s.values.end() && SameValue(it->second, value)) return;
  s.image->Stage(key, value);
  PutValue(s.values, key, std::move(value), "ProfileStore", op);
  s.dirty = true;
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
  s.path = engine::App::dataFolder() / fileName;
  LoadedStore loaded = LoadStoreFile(s.path, StoreKind::Profile);
  s.values = std::move(loaded.values);
  s.unreadable = std::move(loaded.unreadable);
  std::optional<StoreImage::Base> base;
  if (loaded.checksum) base = StoreImage::Base{s.path, *loaded.checksum};
  s.image = std::make_shared<StoreImage>(StoreKind::Profile, std::move(base));
  s.dirty = false;
  s.open = true;
  ++s.openCount;
  engine::log::Info("ProfileStore opened {} ({} keys)", s.path.string(), s.values.size());
}

void ProfileStore::Close() {
  WaitForPendingWrite();
  auto& s = S();
  if (s.open) engine::log::Info("ProfileStore closed {}", s.path.string());
  const std::uint64_t openCount = s.openCount;
  s = State{};
  s.openCount = openCount;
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
    s.image->StageRemoval(key);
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
  s.image->StageClear();
  Writer().Cancel(s.path);
  std::error_code ec;
  std::filesystem::remove(s.path, ec);
  if (ec)
    engine::log::Error("ProfileStore.RemoveAll cannot delete {}: {}",
                       engine::log::Printable(s.path.string(), engine::log::kPrintablePathBytes),
                       ec.message());
  else
    s.unreadable.clear();  // the file that was not ours to overwrite is gone
  // An absent file reads as the empty store memory now holds.
  s.dirty = static_cast<bool>(ec);
}

void ProfileStore::RemoveFile(const std::string& fileName) {
  if (fileName.empty() || fileName.find('/') != std::string::npos) {
    engine::log::Error("ProfileStore.RemoveFile: {} is not a profile file name",
                       engine::log::Printable(fileName));
    return;
  }
  const auto path = engine::App::dataFolder() / fileName;
  Writer().Cancel(path);
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (ec)
    engine::log::Error("ProfileStore.RemoveFile cannot delete {}: {}",
                       engine::log::Printable(path.string(), engine::log::kPrintablePathBytes),
                       ec.message());
}

engine::Task<bool> ProfileStore::Flush() {
  auto& s = S();
  if (!s.open) {
    engine::log::Error("ProfileStore.Flush while the store is closed");
    return Resolved(false);
  }
  if (!s.unreadable.empty()) {
    engine::log::Error(
        "ProfileStore.Flush: the profile is not saved: {} could not be opened ({}), so "
        "nothing is written over it until the next start",
        s.path.string(), s.unreadable);
    Notice().Refused(s.unreadable);
    return Resolved(false);
  }
  engine::TaskSource<bool> source;
  if (!s.dirty) {
    // Nothing new: the caller still needs the write under way, if any, to land.
    if (!Writer().Follow(s.path, CompleteInto(source))) source.SetResult(true);
    return source.task();
  }
  s.dirty = false;
  SubmitWrite(source);
  return source.task();
}

void ProfileStore::FlushInBackground() {
  auto& s = S();
  if (!s.open || s.flushPosted) return;
  s.flushPosted = true;
  // At the start of the next frame, so that what one handler changes (a purchase's price
  // and its vehicle, an upgrade's cost and level) reaches the file in one write.
  engine::MainThread::Post([openCount = s.openCount] {
    auto& s = S();
    if (!s.open || s.openCount != openCount) return;
    s.flushPosted = false;
    (void)Flush();
  });
}

bool ProfileStore::FlushNow() {
  engine::Task<bool> written = Flush();
  WaitForPendingWrite();
  if (!written.ready()) return false;
  const engine::TaskResult<bool> result = written.TakeResult();
  return result.ok() && result.value();
}

void ProfileStore::WaitForPendingWrite() {
  // A completion may start another write (see CompleteInto): wait for that one too.
  do Writer().WaitIdle();
  while (Writer().Busy());
}

bool ProfileStore::WritePending() { return Writer().Busy(); }

std::string ProfileStore::FilePath() { return S().open ? S().path.string() : std::string(); }

const StoreMap& ProfileStore::Values() { return S().values; }

}  // namespace gravelon
