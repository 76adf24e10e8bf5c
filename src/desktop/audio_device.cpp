/*
 * Opens a stereo float output through SDL and ties it to the mixer. The constructor starts
 * playback; from then on SDL calls Callback on its own audio thread to fill buffers, while Update
 * submits the scene's collected sources from the frame loop. When opening fails, device_ stays 0
 * and Update does nothing.
 */
#include "desktop/audio_device.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "engine/log.h"

namespace desktop {

AudioDevice::AudioDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::log::Warning("no audio ({}): the game runs silent", SDL_GetError());
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioDevice::Callback;
  want.userdata = this;
  // Only the rate may differ from the request, so Callback can count on two floats a frame: 8192
  // bytes are 1024 frames.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    engine::log::Warning("no audio device ({}): the game runs silent", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  rate_ = have.freq;
  bank_ = SoundBank(rate_);
  mixer_ = std::make_unique<Mixer>(rate_);
  const char* driver = SDL_GetCurrentAudioDriver();
  audible_ = !(driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0));
  if (!audible_)
    engine::log::Warning("audio driver '{}': nothing is heard, the game runs silent",
                         driver ? driver : "?");
  // The device opens paused, so the mixer exists before the first callback.
  SDL_PauseAudioDevice(device_, 0);
}

AudioDevice::~AudioDevice() {
  if (device_) {
    // Closing stops the callbacks before the mixer they use is destroyed.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void AudioDevice::Update() {
  if (!device_ || !mixer_) return;
  mixer_->Submit(scene_.Collect(bank_));
}

void AudioDevice::Callback(void* self, unsigned char* stream, int bytes) {
  auto* device = static_cast<AudioDevice*>(self);
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  if (device->mixer_)
    device->mixer_->Render(reinterpret_cast<float*>(stream), frames);
  else
    std::memset(stream, 0, static_cast<std::size_t>(bytes));
}

}  // namespace desktop
