/*
 * Turns elapsed game time into whole stereo frames of mixer output, appended to one growing
 * buffer.
 */
#include "desktop/audio/capture.h"

#include <algorithm>
#include <cmath>

namespace desktop {

void AudioCapture::Capture(float seconds) {
  mixer_.Submit(scene_.Collect(bank_));
  owed_ += std::max(0.0f, seconds) * rate_;
  const auto frames = static_cast<int>(std::floor(owed_));
  if (frames <= 0) return;
  // The fraction carries over, so no time is lost: 306.25 owed renders 306 and keeps 0.25.
  owed_ -= frames;
  const std::size_t from = samples_.size();
  samples_.resize(from + 2 * static_cast<std::size_t>(frames));
  mixer_.Render(samples_.data() + from, frames);
}

}  // namespace desktop
