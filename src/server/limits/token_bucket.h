#pragma once
// A token bucket: `burst` requests at once, refilled at `ratePerSecond`.
#include <cstdint>

namespace server {

struct BucketSettings {
  double ratePerSecond = 10;
  double burst = 20;
};

class TokenBucket {
 public:
  // Starts full at `nowMs` (Unix milliseconds).
  TokenBucket(BucketSettings settings, std::int64_t nowMs);

  // Takes one token: 0 when granted, otherwise the milliseconds until one is there.
  std::int64_t Take(std::int64_t nowMs);
  // Full again (so the bucket may be forgotten) at `nowMs`.
  bool IsFull(std::int64_t nowMs) const;

 private:
  double TokensAt(std::int64_t nowMs) const;

  BucketSettings settings_;
  double tokens_;
  std::int64_t updatedMs_;
};

}  // namespace server
