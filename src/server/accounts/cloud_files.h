#pragma once
// A player's cloud files by key: list, load, save with versions, sizes and a quota.
#include <optional>
#include <string_view>
#include <vector>

#include "server/accounts/file_key.h"
#include "server/clock.h"
#include "server/result.h"
#include "server/storage/storage.h"

namespace server {

struct CloudFileLimits {
  FileSizeLimits sizes;
  std::int64_t playerQuotaBytes = 128ll << 20;
};

// Borrowed `storage` outlives the service. The caller has checked that the signed-in
// player is `playerId`.
class CloudFiles {
 public:
  CloudFiles(Storage& storage, CloudFileLimits limits, Clock clock);

  Result<std::vector<FileInfo>> List(std::string_view playerId);
  Result<StoredFile> Load(std::string_view playerId, std::string_view key);
  Result<FileInfo> Save(std::string_view playerId, std::string_view key, std::string_view bytes,
                        std::optional<std::int64_t> replacesVersion);

  const CloudFileLimits& limits() const { return limits_; }

 private:
  Storage& storage_;
  CloudFileLimits limits_;
  Clock clock_;
};

}  // namespace server
