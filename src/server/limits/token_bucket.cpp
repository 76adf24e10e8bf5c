/*
 * Tracks tokens lazily: no timer runs, and the balance is worked out from the time since the last
 * Take.
 */
#include "server/limits/token_bucket.h"

#include <algorithm>
#include <cmath>

namespace server {

TokenBucket::TokenBucket(BucketSettings settings, std::int64_t nowMs)
    : settings_(settings), tokens_(settings.burst), updatedMs_(nowMs) {}

double TokenBucket::TokensAt(std::int64_t nowMs) const {
  // A clock that steps back refills nothing rather than draining the bucket.
  const double elapsedSeconds = double(std::max<std::int64_t>(0, nowMs - updatedMs_)) / 1000.0;
  return std::min(settings_.burst, tokens_ + elapsedSeconds * settings_.ratePerSecond);
}

std::int64_t TokenBucket::Take(std::int64_t nowMs, double cost) {
  tokens_ = TokensAt(nowMs);
  // Never moves back, or a clock that stepped back would have the same interval refilled twice.
  updatedMs_ = std::max(updatedMs_, nowMs);
  if (tokens_ >= cost) {
    tokens_ -= cost;
    return 0;
  }
  if (settings_.ratePerSecond <= 0 || cost > settings_.burst) return kNeverMs;
  // At 10 tokens per second with 0.5 left, a cost of 1 waits 0.5 / 10 * 1000 = 50 ms; the floor of
  // 1 keeps a refusal distinct from 0, which means granted.
  return std::max<std::int64_t>(
      1, std::int64_t(std::ceil((cost - tokens_) / settings_.ratePerSecond * 1000.0)));
}

bool TokenBucket::IsFull(std::int64_t nowMs) const { return TokensAt(nowMs) >= settings_.burst; }

}  // namespace server
