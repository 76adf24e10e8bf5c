/*
 * Builds a store file's bytes from staged changes while reusing the bytes of untouched entries.
 * Encoded changes gather in one batch without locking, Commit queues that batch under the mutex,
 * and Compose drains the queue into the writer's entry map, then checksums the result. The base
 * file is read only when a Compose needs it, and entries share ownership of the buffers their
 * views point into.
 */
#include "core/store_image.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "core/atomic_file.h"
#include "core/store_checksum.h"

namespace gravelon {

StoreImage::StoreImage(StoreKind kind, std::optional<Base> base)
    : kind_(kind), base_(std::move(base)) {}

void StoreImage::Stage(std::string_view key, const StoreValue& value) {
  // A later change to the same key replaces the earlier one, so a batch holds only the last state
  // per key.
  staged_.entries.insert_or_assign(
      std::string(key), std::make_shared<const std::string>(EncodeStoreEntry(key, value)));
}

void StoreImage::StageRemoval(std::string_view key) {
  staged_.entries.insert_or_assign(std::string(key), nullptr);
}

void StoreImage::StageClear() {
  staged_ = Batch{.clear = true};
  std::lock_guard lock(mutex_);
  baseLost_ = false;
}

void StoreImage::Commit() {
  // A lone clear still counts as a change, since it empties the file.
  if (!staged_.clear && staged_.entries.empty()) return;
  std::lock_guard lock(mutex_);
  committed_.push_back(std::exchange(staged_, Batch{}));
}

bool StoreImage::BaseLost() const {
  std::lock_guard lock(mutex_);
  return baseLost_;
}

bool StoreImage::LoadBase(std::string* error) {
  auto bytes = ReadWholeFile(base_->path, error);
  if (!bytes) return false;
  // The bytes reach their final place before slicing, because the slices are views into this
  // string.
  auto owner = std::make_shared<const std::string>(std::move(*bytes));
  SlicedStore sliced = SliceStore(*owner, kind_);
  if (!sliced.ok || sliced.checksum != base_->checksum) {
    *error = fmt::format("{} no longer holds what was read from it ({})", base_->path.string(),
                         sliced.ok ? "another checksum" : sliced.error);
    return false;
  }
  entries_.clear();
  for (const StoreEntrySlice& entry : sliced.entries)
    entries_.insert_or_assign(std::string(entry.key), Piece{owner, entry.bytes});
  base_.reset();
  return true;
}

std::optional<std::vector<std::string_view>> StoreImage::Compose(std::string* error) {
  std::deque<Batch> batches;
  {
    std::lock_guard lock(mutex_);
    if (baseLost_) {
      *error = "the file changed on disk since it was read; waiting for every value to be staged";
      return std::nullopt;
    }
    // Swapping keeps the lock short: file reading and checksumming below run without blocking
    // Commit.
    batches.swap(committed_);
  }
  // A store cleared since needs nothing of the base.
  if (std::any_of(batches.begin(), batches.end(), [](const Batch& b) { return b.clear; }))
    base_.reset();
  if (base_ && !LoadBase(error)) {
    std::lock_guard lock(mutex_);
    baseLost_ = true;
    return std::nullopt;
  }
  // Oldest first, so later saves win: a=1, then a removed, then a=2 leaves a=2.
  for (Batch& batch : batches) {
    if (batch.clear) entries_.clear();
    for (auto& [key, bytes] : batch.entries) {
      if (bytes) {
        entries_.insert_or_assign(key, Piece{bytes, *bytes});
      } else if (auto it = entries_.find(key); it != entries_.end()) {
        entries_.erase(it);
      }
    }
  }

  header_ = EncodeStoreHeader(kind_, static_cast<std::uint32_t>(entries_.size()));
  pieces_.clear();
  // Two extra for header and trailer: 3 entries make 5 pieces.
  pieces_.reserve(entries_.size() + 2);
  StreamingStoreChecksum sum;
  pieces_.push_back(header_);
  sum.Update(header_);
  for (const auto& [key, piece] : entries_) {
    pieces_.push_back(piece.bytes);
    sum.Update(piece.bytes);
  }
  trailer_ = EncodeStoreTrailer(sum.Digest());
  pieces_.push_back(trailer_);
  return pieces_;
}

}  // namespace gravelon
