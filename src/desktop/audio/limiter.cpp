#include "desktop/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace desktop {

Limiter::Limiter(int rate, float ceiling, int lookahead, float releaseSeconds)
    : ceiling_(ceiling),
      length_(std::max(2, lookahead)),
      release_(1 - std::exp(-1.0f / (std::max(releaseSeconds, 0.001f) * static_cast<float>(rate)))),
      delay_(2 * static_cast<std::size_t>(length_), 0.0f),
      held_(static_cast<std::size_t>(length_), 1.0f),
      need_(static_cast<std::size_t>(length_), 1.0f),
      minQueue_(static_cast<std::size_t>(length_), 0),
      heldSum_(length_) {}

void Limiter::Process(float* stereo, int frames) {
  const auto L = static_cast<long long>(length_);
  for (int i = 0; i < frames; ++i, ++frame_) {
    const float l = stereo[2 * i], r = stereo[2 * i + 1];
    const float peak = std::max(std::abs(l), std::abs(r));
    const float need = peak > ceiling_ ? ceiling_ / peak : 1.0f;
    const auto at = static_cast<std::size_t>(frame_ % L);
    need_[at] = need;

    // The least need over the last `length_` frames: a queue whose needs rise.
    while (queueSize_ > 0 &&
           need_[static_cast<std::size_t>(
               minQueue_[static_cast<std::size_t>((queueHead_ + queueSize_ - 1) % length_)] % L)] >=
               need)
      --queueSize_;
    minQueue_[static_cast<std::size_t>((queueHead_ + queueSize_) % length_)] = frame_;
    ++queueSize_;
    while (minQueue_[static_cast<std::size_t>(queueHead_)] <= frame_ - L) {
      queueHead_ = (queueHead_ + 1) % length_;
      --queueSize_;
    }
    const float least =
        need_[static_cast<std::size_t>(minQueue_[static_cast<std::size_t>(queueHead_)] % L)];

    // Held at the least, let go toward 1 slowly; averaged over the look-ahead, so the
    // gain glides down and is at or under every need in its window when its frame
    // comes out.
    hold_ = std::min(least, hold_ + (1 - hold_) * release_);
    heldSum_ += hold_ - held_[at];
    held_[at] = hold_;
    const float gain = std::min(1.0f, static_cast<float>(heldSum_ / static_cast<double>(L)));

    // The frame that came in length_ - 1 frames ago goes out now.
    const auto out = static_cast<std::size_t>((frame_ + 1) % L);
    const float dl = delay_[2 * out], dr = delay_[2 * out + 1];
    delay_[2 * at] = l;
    delay_[2 * at + 1] = r;
    // Rounding can leave a hair over: the ceiling is a promise.
    stereo[2 * i] = std::clamp(dl * gain, -ceiling_, ceiling_);
    stereo[2 * i + 1] = std::clamp(dr * gain, -ceiling_, ceiling_);
    lastGain_ = gain;
  }
  // A running sum drifts over hours: start it afresh from what it adds.
  heldSum_ = 0;
  for (float h : held_) heldSum_ += h;
}

}  // namespace desktop
