#pragma once
// A store file's bytes kept ready entry by entry, so that a save encodes only what changed
// since the last one (a few values, where a profile holds tens of megabytes of decal
// images) and the whole file is put together on the writer thread. The store stages each
// change on the main thread as it makes it and commits them at each save; Compose, on the
// writer thread, gives the file as of the last commit, never a state between two.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store_file.h"

namespace gravelon {

class StoreImage {
 public:
  // The file the store's values were decoded from, and its checksum: the first Compose
  // reads it again, on the writer thread, instead of the main thread encoding all of it.
  struct Base {
    std::filesystem::path path;
    std::uint64_t checksum = 0;
  };

  // `base`: nullopt when the store's values started empty.
  StoreImage(StoreKind kind, std::optional<Base> base);

  // Main thread. `key` now holds `value` (encoded here, once per change).
  void Stage(std::string_view key, const StoreValue& value);
  // `key` is gone.
  void StageRemoval(std::string_view key);
  // Every key is gone, the base's too: what is staged after this makes the whole file.
  void StageClear();
  // What was staged so far is the file's next content: the save point.
  void Commit();
  // Whether a Compose failed because the base no longer holds what was decoded from it
  // (deleted or replaced since): the store must then StageClear, stage every value and
  // Commit.
  bool BaseLost() const;

  // Writer thread, one call at a time. The file as of the last Commit, as pieces that
  // stay valid until the next Compose; nullopt (and `error`) when the base is lost.
  std::optional<std::vector<std::string_view>> Compose(std::string* error);

 private:
  // An entry's bytes and what keeps them alive: a string of its own, or the base's bytes.
  struct Piece {
    std::shared_ptr<const std::string> owner;
    std::string_view bytes;
  };
  bool LoadBase(std::string* error);

  // Changes of one save: an entry's new bytes, or nullptr once removed.
  struct Batch {
    bool clear = false;  // every earlier entry is gone
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> entries;
  };

  const StoreKind kind_;
  Batch staged_;  // the main thread's own, until Commit
  mutable std::mutex mutex_;
  // Under mutex_: committed and not yet composed, oldest first.
  std::deque<Batch> committed_;
  bool baseLost_ = false;
  // The writer thread's own (set before the first write is asked for).
  std::optional<Base> base_;
  std::map<std::string, Piece, std::less<>> entries_;
  std::string header_, trailer_;
  std::vector<std::string_view> pieces_;
};

}  // namespace gravelon
