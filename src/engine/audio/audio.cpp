/*
 * Tracks what should be heard, without producing sound: named mixers hold levels in decibels,
 * sources advance their play position by frame time, and the listener has a global volume and
 * pause. Mixers and listener values are process-wide and return to their defaults with each new
 * session.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/game_clock.h"
#include "engine/session_resets.h"

namespace engine {
namespace {
std::map<std::string, std::unique_ptr<AudioMixer>>& Mixers() {
  static std::map<std::string, std::unique_ptr<AudioMixer>> mixers;
  return mixers;
}
float g_listenerVolume = 1;
bool g_listenerPause = false;
[[maybe_unused]] const bool kSessionReset =
    SessionResets::Add("audio mixers and listener", [] { AudioMixer::ResetAll(); });
}  // namespace

// 0 dB gives 1 and -20 dB gives 0.1; from -80 dB down the result is exactly 0, which the formula
// alone would not reach.
float DecibelToLinear(float db) { return db <= -80.0f ? 0.0f : std::pow(10.0f, db / 20.0f); }

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  master_.name = name_;
  master_.mixer = this;
  exposed_["volume"] = 0;
}

AudioMixer& AudioMixer::Get(const std::string& name) {
  auto& m = Mixers()[name];
  if (!m) m = std::make_unique<AudioMixer>(name);
  return *m;
}

void AudioMixer::ResetAll() {
  // Resets values in place instead of clearing the map, so references handed out by Get stay
  // valid.
  for (auto& [_, m] : Mixers()) m->exposed_ = {{"volume", 0.0f}};
  g_listenerVolume = 1;
  g_listenerPause = false;
}

bool AudioMixer::SetFloat(const std::string& p, float db) {
  auto it = exposed_.find(p);
  // An unknown name is refused, not added.
  if (it == exposed_.end()) return false;
  it->second = db;
  return true;
}

bool AudioMixer::GetFloat(const std::string& p, float& db) const {
  auto it = exposed_.find(p);
  if (it == exposed_.end()) return false;
  db = it->second;
  return true;
}

float AudioMixer::Gain() const {
  float db = 0;
  GetFloat("volume", db);
  return DecibelToLinear(db);
}

// Restarts from the beginning even if already playing. Without a clip nothing plays, yet the call
// is still counted.
void AudioSource::Play() {
  playing_ = clip != nullptr;
  paused_ = false;
  time_ = 0;
  ++playCount_;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  time_ = 0;
}

void AudioSource::Pause() {
  // playing_ stays true while paused, so UnPause resumes at the same time_.
  if (playing_) paused_ = true;
}
void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (oneShot) oneShots_.push_back({std::move(oneShot), volumeScale, 0});
}

void AudioSource::OnActivated() {
  if (playWhenCreated && clip && !playing_) Play();
}

void AudioSource::OnDeactivated() {
  playing_ = false;
  oneShots_.clear();
}

void AudioSource::OnFrame() {
  // The absolute value makes a negative pitch advance forwards too; at pitch 2 a 3 second clip
  // ends after 1.5 seconds.
  const float dt = GameClock::frameSeconds() * std::abs(pitch);
  if (playing_ && !paused_ && clip) {
    time_ += dt;
    if (time_ >= clip->length) {
      // The overshoot carries into the next round: 2.1 in a 2 second clip becomes 0.1. A zero
      // length must stop instead, as fmod by 0 gives NaN.
      if (loop && clip->length > 0)
        time_ = std::fmod(time_, clip->length);
      else
        Stop();
    }
  }
  // One-shots run on while the main clip is paused or stopped. Their clip is non-null because
  // PlayOneShot drops null ones.
  for (auto& s : oneShots_) s.elapsed += dt;
  std::erase_if(oneShots_, [](const OneShot& s) { return s.elapsed >= s.clip->length; });
}

float AudioListener::volume() { return g_listenerVolume; }
void AudioListener::set_volume(float v) { g_listenerVolume = std::clamp(v, 0.0f, 1.0f); }
bool AudioListener::pause() { return g_listenerPause; }
void AudioListener::set_pause(bool p) { g_listenerPause = p; }

}  // namespace engine
