#pragma once
// The master's brick-wall limiter: it looks a little ahead, so the gain is already
// down when a peak arrives, then lets go slowly. Below its ceiling it leaves the sound
// untouched; above, no sample ever passes the ceiling.
#include <vector>

namespace desktop {

class Limiter {
 public:
  // `ceiling` is linear (0.891 is -1 dBFS); the sound comes out `lookahead` frames late.
  explicit Limiter(int rate, float ceiling = 0.891f, int lookahead = 64,
                   float releaseSeconds = 0.15f);
  // Interleaved stereo, in place.
  void Process(float* stereo, int frames);
  float ceiling() const { return ceiling_; }
  // The gain now applied, 1 when nothing is being held down.
  float gain() const { return lastGain_; }

 private:
  float ceiling_;
  int length_;
  float release_;
  std::vector<float> delay_;         // stereo frames in flight
  std::vector<float> held_;          // the last `length_` held gains, for their average
  std::vector<float> need_;          // the gain each frame in flight needs
  std::vector<long long> minQueue_;  // frames whose needs rise: the window's least first
  int queueHead_ = 0, queueSize_ = 0;
  long long frame_ = 0;
  double heldSum_ = 0;
  float hold_ = 1, lastGain_ = 1;
};

}  // namespace desktop
