#pragma once
// A recording null device: it plays what the audio device would play, at the game's
// own pace instead of a sound card's, and keeps it. A headless run (a test, a bot)
// listens through it to measure what a player hears.
#include <vector>

#include "desktop/audio/mixer.h"

namespace desktop {

class AudioCapture {
 public:
  explicit AudioCapture(int rate = 44100) : rate_(rate), bank_(rate, false), mixer_(rate) {}
  // After a frame of `seconds`: hands the engine's playing sources to the mixer and
  // records that much of its output.
  void Capture(float seconds);
  // Interleaved stereo floats, as the device gets them.
  const std::vector<float>& samples() const { return samples_; }
  std::size_t frames() const { return samples_.size() / 2; }
  int rate() const { return rate_; }
  void Clear() { samples_.clear(); }
  const Mixer& mixer() const { return mixer_; }

 private:
  int rate_;
  SoundBank bank_;
  AudioScene scene_;
  Mixer mixer_;
  double owed_ = 0;  // frames not yet made, of the time captured so far
  std::vector<float> samples_;
};

}  // namespace desktop
