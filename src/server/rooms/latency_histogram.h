#pragma once
// Relay latencies in 50 microsecond buckets up to 200 ms, for percentiles without
// keeping every sample. Not thread-safe: one per thread, merged afterwards.
#include <algorithm>
#include <array>
#include <cstdint>

namespace server::rooms {

class LatencyHistogram {
 public:
  static constexpr std::uint64_t kBucketMicros = 50;
  static constexpr std::size_t kBuckets = 4000;

  void Add(std::int64_t micros) {
    const auto bucket = static_cast<std::size_t>(std::max<std::int64_t>(0, micros)) / kBucketMicros;
    ++counts_[std::min(bucket, kBuckets - 1)];
    ++total_;
  }
  void Merge(const LatencyHistogram& other) {
    for (std::size_t i = 0; i < kBuckets; ++i) counts_[i] += other.counts_[i];
    total_ += other.total_;
  }
  // The latency under which `fraction` of the samples lie, in milliseconds (upper edge
  // of its bucket); 0 without samples.
  double PercentileMs(double fraction) const {
    if (total_ == 0) return 0;
    const auto wanted = static_cast<std::uint64_t>(fraction * static_cast<double>(total_));
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < kBuckets; ++i) {
      seen += counts_[i];
      if (seen > wanted) return static_cast<double>((i + 1) * kBucketMicros) / 1000.0;
    }
    return static_cast<double>(kBuckets * kBucketMicros) / 1000.0;
  }
  std::uint64_t samples() const { return total_; }
  void Clear() { *this = LatencyHistogram{}; }

 private:
  std::array<std::uint64_t, kBuckets> counts_{};
  std::uint64_t total_ = 0;
};

}  // namespace server::rooms
