#pragma once
// One token bucket per client (an address, or a player), created on first use and forgotten
// once full again, so that the table stays the size of the active clients.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/limits/token_bucket.h"

namespace server {

class RateLimiter {
 public:
  // `enabled` false grants everything (benchmarks, trusted set-ups).
  RateLimiter(BucketSettings settings, bool enabled);

  // 0 when `client` may go ahead, else the milliseconds to wait. Thread-safe.
  std::int64_t Take(std::string_view client, std::int64_t nowMs);

 private:
  BucketSettings settings_;
  bool enabled_;
  std::mutex mutex_;
  std::unordered_map<std::string, TokenBucket> buckets_;
  std::int64_t nextPruneMs_ = 0;
};

}  // namespace server
