#pragma once
// A budget that refills at a steady rate up to a burst: what a connection may still
// send. Times are seconds on a steady clock.
#include <algorithm>

namespace server::rooms {

class TokenBucket {
 public:
  TokenBucket(double ratePerSecond, double burst)
      : rate_(ratePerSecond), burst_(burst), tokens_(burst) {}

  // Takes `cost` tokens if there are enough after refilling up to `nowSeconds`.
  bool Take(double cost, double nowSeconds) {
    tokens_ = std::min(burst_, tokens_ + (nowSeconds - last_) * rate_);
    last_ = nowSeconds;
    if (tokens_ < cost) return false;
    tokens_ -= cost;
    return true;
  }
  void Start(double nowSeconds) { last_ = nowSeconds; }

 private:
  double rate_, burst_, tokens_;
  double last_ = 0;
};

}  // namespace server::rooms
