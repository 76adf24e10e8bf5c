#pragma once
// The SDL audio device that plays the mixer. Without a device (no sound card, or the
// dummy driver) the game goes on silent, with one warning saying so.
#include <memory>

#include "desktop/audio/mixer.h"

namespace desktop {

class AudioDevice {
 public:
  AudioDevice();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Once a frame: hands the engine's playing sources to the mixer.
  void Update();

 private:
  static void Callback(void* self, unsigned char* stream, int bytes);
  unsigned device_ = 0;
  bool audible_ = false;
  int rate_ = 44100;
  std::unique_ptr<Mixer> mixer_;
  SoundBank bank_;
  AudioScene scene_;
};

}  // namespace desktop
