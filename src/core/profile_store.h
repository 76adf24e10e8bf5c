#pragma once
// The player's profile: one process-wide key-value store backed by one file in the
// persistent data folder. Values live in memory while open; the file is written by
// Flush only (Close forgets unsaved changes), on a worker thread. A new session starts
// with it closed. Main thread only.
//
// Saving costs the main thread only what changed: each write encodes its own entry, and
// the worker puts the file together from those and the entries it already holds (the
// first save after opening reads the opened file again, on the worker).
#include <string>
#include <string_view>

#include "core/store_file.h"
#include "engine/color.h"
#include "engine/sequence.h"
#include "engine/task.h"

namespace gravelon {

class ProfileStore {
 public:
  // Opens on `fileName` in engine::App::dataFolder(). An absent file is
  // an empty store; a damaged one is kept aside (see LoadStoreFile) and the store opens
  // empty; one that cannot be opened at all is left alone, the store opens empty and
  // Flush refuses to write over it. Already open: logs and does nothing.
  static void Open(const std::string& fileName);
  // Forgets every key without writing; a write that Flush started is finished first
  // (this waits for it), so that nothing reaches the file after Close.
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
  // Deletes every key and the file itself. A write of the file that Flush started is
  // cancelled first, so it cannot bring the old profile back.
  static void RemoveAll();
  // Deletes another profile file of the data folder ("user.bin" or "game.bin"), open
  // or not; clear data removes both. Cancels a pending write of it first.
  static void RemoveFile(const std::string& fileName);

  // Starts writing the file crash-safely on the worker if anything changed since it was
  // loaded or last written, and returns at once. The task turns true on the main thread
  // once the file holds at least this call's values (at once when nothing changed and
  // nothing is being written); false when closed, when the write failed (an error is
  // logged, the player is told once by a dialog, and the next Flush tries again) or when
  // RemoveAll, RemoveFile cancelled it. A symbolic link in the file's place is written
  // through: the file it leads to is replaced.
  static engine::Task<bool> Flush();
  // A save point: a change the player would not want to lose (coins banked or spent, a
  // reward, a saved vehicle or rider, the game paused) is written whether or not the
  // profile is also uploaded. Flush at the start of the next frame, once for every save
  // point of this frame, without a task to await; nothing when closed.
  static void FlushInBackground();
  // Flush, then blocks until the file is written: for quitting, tools and tests.
  static bool FlushNow();
  // Blocks until a write that Flush started has finished and its task is set.
  static void WaitForPendingWrite();
  // Whether a write that Flush started is still under way (its task is set on the main
  // thread's next frame after it ends).
  static bool WritePending();

  // Full path of the open file; empty when closed.
  static std::string FilePath();
  // Every key, for inspection; empty when closed.
  static const StoreMap& Values();
};

}  // namespace gravelon
