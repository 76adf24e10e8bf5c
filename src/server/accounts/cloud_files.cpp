/*
 * Refuses a bad key or an oversized body before storage is touched, then hands the call on to
 * Storage. The version to replace and the quota pass through Save unexamined, so their outcome is
 * whatever SaveFile returns.
 */
#include "server/accounts/cloud_files.h"

namespace server {
namespace {

Error BadKey() {
  return MakeError(ErrorCode::kInvalidKey, "keys are 1 to 64 characters of A-Z a-z 0-9 _ . -");
}

}  // namespace

CloudFiles::CloudFiles(Storage& storage, CloudFileLimits limits, Clock clock)
    : storage_(storage), limits_(limits), clock_(std::move(clock)) {}

Result<std::vector<FileInfo>> CloudFiles::List(std::string_view playerId) {
  return storage_.ListFiles(playerId);
}

Result<StoredFile> CloudFiles::Load(std::string_view playerId, std::string_view key) {
  if (!IsValidFileKey(key)) return BadKey();
  auto file = storage_.LoadFile(playerId, key);
  if (!file) return file.error();
  // Two layers: the Result says whether storage worked, the optional inside it whether the file
  // exists. Only the second becomes kNotFound.
  if (!file.value()) return MakeError(ErrorCode::kNotFound, "no such file");
  return std::move(*file.value());
}

Result<FileInfo> CloudFiles::Save(std::string_view playerId, std::string_view key,
                                  std::string_view bytes,
                                  std::optional<std::int64_t> replacesVersion) {
  if (!IsValidFileKey(key)) return BadKey();
  // The key is checked first because it chooses the limit. A body of exactly the limit passes.
  if (std::int64_t(bytes.size()) > MaxFileBytes(key, limits_.sizes)) {
    return MakeError(ErrorCode::kTooLarge, "the file is too large for its key");
  }
  return storage_.SaveFile({.playerId = playerId,
                            .key = key,
                            .bytes = bytes,
                            .replacesVersion = replacesVersion,
                            .quotaBytes = limits_.playerQuotaBytes,
                            .nowMs = clock_()});
}

}  // namespace server
