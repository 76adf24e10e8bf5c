#include "core/store_checksum.h"

#include <xxhash.h>

#include <new>

// On x86 the library's dispatching entry points pick the widest vector unit the processor
// has (AVX-512, AVX2, else SSE2) at run time: on a large profile about twice as fast as
// XXH3 built inline for the baseline x86-64 this program is compiled for. Opening a
// profile spends most of its time here.
#if defined(__x86_64__) || defined(__i386__)
#define XXH_DISPATCH_DISABLE_REPLACE
#include <xxh_x86dispatch.h>
#define GRAVELON_XXH3(name) name##_dispatch
#else
#define GRAVELON_XXH3(name) name
#endif

namespace gravelon {

std::uint64_t StoreChecksum(std::string_view bytes) {
  return GRAVELON_XXH3(XXH3_64bits)(bytes.data(), bytes.size());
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
  if (!piece.empty()) GRAVELON_XXH3(XXH3_64bits_update)(state_->xxh, piece.data(), piece.size());
}

std::uint64_t StreamingStoreChecksum::Digest() const { return XXH3_64bits_digest(state_->xxh); }

}  // namespace gravelon
