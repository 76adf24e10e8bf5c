#pragma once
// Writes store files crash-safely on a worker thread, so that a save of a large profile
// (tens of megabytes and an fsync, about 50 ms) never stalls a frame. One write runs at a
// time, in the order asked; a write still waiting for its turn is replaced by a newer one
// of the same file. Main thread only, except where noted; completions run on the main
// thread (through engine::MainThread::Post, or in WaitIdle).
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gravelon {

// NoContent: the write's Content could not make its bytes, so nothing was written.
enum class WriteOutcome { Written, Failed, Cancelled, NoContent };

class StoreWriter {
 public:
  // `error` says why, when not Written.
  using Done = std::function<void(WriteOutcome outcome, const std::string& error)>;
  // Makes a write's bytes, on the worker, when the write's turn comes: pieces written one
  // after the other, valid until that write ends (writes run one at a time). nullopt
  // (and `error`) ends the write as NoContent.
  using Content = std::function<std::optional<std::vector<std::string_view>>(std::string* error)>;

  StoreWriter();
  // Finishes the writes already asked for, without running their completions.
  ~StoreWriter();
  StoreWriter(const StoreWriter&) = delete;
  StoreWriter& operator=(const StoreWriter&) = delete;

  // Queues a write of what `content` makes to replace `path`; `done` runs once it is on
  // disk or it failed. A write of `path` that is still waiting takes `content` instead.
  void Submit(std::filesystem::path path, Content content, Done done);
  // Adds `done` to the last queued or running write of `path`: false when there is none.
  bool Follow(const std::filesystem::path& path, Done done);
  // Gives up every queued or running write of `path` that has not renamed its file yet;
  // once this returns, no write of `path` asked for before it reaches the disk. Their
  // completions get Cancelled.
  void Cancel(const std::filesystem::path& path);
  // Whether a write is queued or running.
  bool Busy() const;
  // Blocks until every write asked for has finished, then runs their completions.
  void WaitIdle();

 private:
  struct Core;
  std::shared_ptr<Core> core_;
};

}  // namespace gravelon
