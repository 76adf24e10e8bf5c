/*
 * Finds or creates the client's bucket under one mutex and takes a single token from it.
 */
#include "server/limits/rate_limiter.h"

namespace server {

RateLimiter::RateLimiter(BucketSettings settings, bool enabled)
    : settings_(settings), enabled_(enabled) {}

std::int64_t RateLimiter::Take(std::string_view client, std::int64_t nowMs) {
  if (!enabled_) return 0;
  std::lock_guard lock(mutex_);
  if (nowMs >= nextPruneMs_) {
    // A full bucket behaves like a new one, so dropping it loses nothing; the sweep runs at most
    // once per 10 seconds of caller time.
    std::erase_if(buckets_, [nowMs](const auto& entry) { return entry.second.IsFull(nowMs); });
    nextPruneMs_ = nowMs + 10'000;
  }
  auto it = buckets_.find(std::string(client));
  if (it == buckets_.end())
    it = buckets_.emplace(std::string(client), TokenBucket(settings_, nowMs)).first;
  return it->second.Take(nowMs);
}

}  // namespace server
