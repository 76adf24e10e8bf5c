#pragma once
// Cloud file keys and the size each key may hold.
#include <cstdint>
#include <string_view>

namespace server {

inline constexpr std::size_t kFileKeyMaxLength = 64;
// The profile picture must be smaller than this (1.5 MiB).
inline constexpr std::int64_t kImageSizeLimit = 1'572'864;

// 1 to 64 characters of [A-Za-z0-9_.-].
bool IsValidFileKey(std::string_view key);

struct FileSizeLimits {
  std::int64_t gameDataMaxBytes = 64ll << 20;  // "GameData": the whole profile file
  std::int64_t otherMaxBytes = 1ll << 20;      // any key but "GameData" and "image"
};

// The largest number of bytes a save under `key` may carry.
std::int64_t MaxFileBytes(std::string_view key, const FileSizeLimits& limits);

}  // namespace server
