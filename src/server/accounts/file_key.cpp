/*
 * Decides which strings may be file keys and how large a file each may hold.
 */
#include "server/accounts/file_key.h"

namespace server {

bool IsValidFileKey(std::string_view key) {
  if (key.empty() || key.size() > kFileKeyMaxLength) return false;
  for (const char c : key) {
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                         (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
    if (!allowed) return false;
  }
  return true;
}

std::int64_t MaxFileBytes(std::string_view key, const FileSizeLimits& limits) {
  if (key == "GameData") return limits.gameDataMaxBytes;
  // The limit itself is excluded: 1,572,863 bytes pass and 1,572,864 do not.
  if (key == "image") return kImageSizeLimit - 1;
  return limits.otherMaxBytes;
}

}  // namespace server
