#pragma once
// The checksum that closes a store file. Version 2 files carry XXH3-64 of every byte
// before the sum; version 1 files carry an older hand-written hash, kept only so that
// those files still open (the next save rewrites them as version 2).
#include <cstdint>
#include <memory>
#include <string_view>

namespace gravelon {

// XXH3-64 of `bytes` in one call.
std::uint64_t StoreChecksum(std::string_view bytes);

// XXH3-64 fed in pieces, so that decoding can sum each piece of a long string just
// before copying it, while it is in the cache, instead of reading a large file twice.
// Feeding the same bytes in any split gives StoreChecksum of their concatenation.
class StreamingStoreChecksum {
 public:
  StreamingStoreChecksum();
  ~StreamingStoreChecksum();
  StreamingStoreChecksum(const StreamingStoreChecksum&) = delete;
  StreamingStoreChecksum& operator=(const StreamingStoreChecksum&) = delete;

  void Update(std::string_view piece);
  std::uint64_t Digest() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The version 1 sum of `bytes`.
std::uint64_t LegacyStoreChecksum(std::string_view bytes);

}  // namespace gravelon
