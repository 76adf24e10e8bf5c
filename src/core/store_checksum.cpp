#include "core/store_checksum.h"

// Inlined rather than called in the shared library: the compiler then builds XXH3 for
// this program, about a third faster on a large profile than the packaged build here.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <new>

namespace gravelon {

std::uint64_t StoreChecksum(std::string_view bytes) {
  return XXH3_64bits(bytes.data(), bytes.size());
}

struct StreamingStoreChecksum::State {
  XXH3_state_t* xxh = nullptr;
};

StreamingStoreChecksum::StreamingStoreChecksum() : state_(std::make_unique<State>()) {
  state_->xxh = XXH3_createState();
  if (!state_->xxh) throw std::bad_alloc();
  XXH3_64bits_reset(state_->xxh);
}

StreamingStoreChecksum::~StreamingStoreChecksum() { XXH3_freeState(state_->xxh); }

void StreamingStoreChecksum::Update(std::string_view piece) {
  if (!piece.empty()) XXH3_64bits_update(state_->xxh, piece.data(), piece.size());
}

std::uint64_t StreamingStoreChecksum::Digest() const { return XXH3_64bits_digest(state_->xxh); }

}  // namespace gravelon
