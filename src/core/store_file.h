#pragma once
// The byte format of the profile and device store files, and loading one from disk.
//
// Layout, every number little-endian:
//   magic      8 bytes   "GRVPROF\0" (profile) or "GRVDEVC\0" (device)
//   version    u32       kStoreFormatVersion
//   count      u32       number of entries
//   entries    count x { u32 key length, key bytes, u8 type tag, value }
//              value: int i32 | float u32 bits | bool u8 0/1 | string u32 length + bytes
//                     | colour 4 x u32 bits (profile files only)
//   checksum   u64       StoreChecksum (XXH3-64) of every byte before it; version 1
//                        files, which still open, carry LegacyStoreChecksum instead
// The tag is the StoreValue alternative's index. Keys are non-empty and unique; the
// writer emits them sorted.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store_value.h"

namespace gravelon {

using StoreMap = std::map<std::string, StoreValue, std::less<>>;

enum class StoreKind { Profile, Device };

// The version files are written with, and the oldest one that still opens.
inline constexpr std::uint32_t kStoreFormatVersion = 2;
inline constexpr std::uint32_t kOldestStoreFormatVersion = 1;

// "profile" or "device", for messages.
std::string_view StoreKindName(StoreKind kind);

std::string EncodeStore(StoreKind kind, const StoreMap& values);

// EncodeStore in parts, for a writer that keeps each entry's bytes from one save to the
// next: the file is the header, then the entries in key order, then the trailer over
// both (StreamingStoreChecksum of every byte before it).
std::string EncodeStoreHeader(StoreKind kind, std::uint32_t count);
std::string EncodeStoreEntry(std::string_view key, const StoreValue& value);
std::string EncodeStoreTrailer(std::uint64_t checksum);

struct DecodedStore {
  bool ok = false;
  StoreKind kind = StoreKind::Profile;
  StoreMap values;
  std::uint64_t checksum = 0;  // the file's own, when ok
  std::string error;           // why the bytes were refused, when !ok
};

// Never throws on bad input and allocates no more than the input's size. With
// `expected`, a file of the other kind is refused; without, either kind is accepted.
DecodedStore DecodeStore(std::string_view bytes, std::optional<StoreKind> expected = std::nullopt);

// One entry of a store file, as views into the file's bytes: its key and all its bytes
// (as EncodeStoreEntry writes them).
struct StoreEntrySlice {
  std::string_view key;
  std::string_view bytes;
};
struct SlicedStore {
  bool ok = false;
  std::uint64_t checksum = 0;
  std::vector<StoreEntrySlice> entries;  // in file order
  std::string error;
};
// The entries of a file of `kind` that DecodeStore would accept, without copying any
// value out. Keys are not checked for duplicates.
SlicedStore SliceStore(std::string_view bytes, StoreKind kind);

// Same keys with SameValue values (floats by their bits).
bool SameStore(const StoreMap& a, const StoreMap& b);

struct LoadedStore {
  StoreMap values;
  // Empty when the store may write its file; else why not: the file is there but could
  // not be opened, so it is no proof of damage and must not be written over.
  std::string unreadable;
  // The checksum of the file the values were decoded from; nullopt when they start empty.
  std::optional<std::uint64_t> checksum;
};

// Loads a store file that is being opened. An absent file is an empty store. A file that
// cannot be opened (no permission, an I/O error, a FIFO or folder in its place) is left
// where it is with an error logged: the store starts empty and `unreadable` says why. A
// file that opens but does not decode is damaged: it is renamed aside to
// "<name>.corrupt-YYYYMMDD-HHMMSS" (with "-2", "-3"... if taken), a warning names both
// paths and the reason, and the store starts empty. Temporary files left by an
// interrupted save are removed.
LoadedStore LoadStoreFile(const std::filesystem::path& path, StoreKind kind);

// Shared by the two stores; `store` and `op` name the call in log lines.
// The value under `key` when it holds a T; nullptr when absent, or (with a warning) when
// it holds another type.
template <class T>
const T* FindTyped(const StoreMap& values, std::string_view key, std::string_view store,
                   std::string_view op);
// Stores `value` under `key`, with a warning when it replaces a value of another type.
void PutValue(StoreMap& values, std::string_view key, StoreValue value, std::string_view store,
              std::string_view op);

}  // namespace gravelon
