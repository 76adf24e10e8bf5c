#pragma once
// A token bucket: `burst` tokens at once, refilled at `ratePerSecond`. The accounts server
// limits requests per address and per player with it, the room service each connection's
// messages, bytes and chat lines.
#include <cstdint>

namespace server {

struct BucketSettings {
  double ratePerSecond = 10;
  double burst = 20;
};

class TokenBucket {
 public:
  // What Take answers for a cost the bucket can never hold, or a bucket that never refills.
  static constexpr std::int64_t kNeverMs = 3'600'000;

  // Starts full at `nowMs` (milliseconds on whatever clock the caller keeps using).
  TokenBucket(BucketSettings settings, std::int64_t nowMs);

  // Takes `cost` tokens: 0 when granted, otherwise the milliseconds until they are there
  // (nothing is taken then).
  std::int64_t Take(std::int64_t nowMs, double cost = 1);
  // Full again (so the bucket may be forgotten) at `nowMs`.
  bool IsFull(std::int64_t nowMs) const;

 private:
  double TokensAt(std::int64_t nowMs) const;

  BucketSettings settings_;
  double tokens_;
  std::int64_t updatedMs_;
};

}  // namespace server
