#pragma once
// The audio model: clips, sources on objects, the listener's volume and mixers whose
// exposed parameters are in decibels. Headless, sources keep time but make no sound;
// the desktop mixes what they play.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"

namespace engine {

// A sound. Its samples may be absent: the desktop then synthesises it from `synth`,
// a recipe such as "engine:v8" or "horn:2" (the sound's kind and variant).
// An engine's clip sounds that engine turning at kEngineClipRpm: a source that plays it
// at pitch rpm / kEngineClipRpm sounds the engine at rpm, and the desktop makes the
// note itself from that speed and the source's "load" parameter.
inline constexpr float kEngineClipRpm = 1000;

class AudioClip {
 public:
  AudioClip(std::string name, float lengthSeconds, std::string synth = {})
      : name(std::move(name)), length(lengthSeconds), synth(std::move(synth)) {}
  std::string name;
  float length;  // seconds
  std::string synth;
  int frequency = 44100;
  std::vector<float> samples;  // mono, -1..1, optional
};

class AudioMixer;

class AudioMixerGroup {
 public:
  std::string name;
  AudioMixer* mixer = nullptr;
};

// A mixer with exposed parameters in dB (0 dB: full volume, -80 dB: silent).
class AudioMixer {
 public:
  explicit AudioMixer(std::string name);
  // The process-wide mixer of this name ("game", "music", "vehicle"), created on first
  // use with an exposed "volume" of 0 dB and one group named after it.
  static AudioMixer& Get(const std::string& name);
  // Every mixer back to only "volume" at 0 dB, the listener to full volume, unpaused; the
  // mixers themselves stay, since sources keep pointers to their groups.
  static void ResetAll();

  const std::string& name() const { return name_; }
  // False when the parameter is not exposed.
  bool SetFloat(const std::string& parameter, float decibels);
  bool GetFloat(const std::string& parameter, float& decibels) const;
  void Expose(const std::string& parameter, float decibels = 0) { exposed_[parameter] = decibels; }
  AudioMixerGroup* masterGroup() { return &master_; }
  // The gain factor of a group, from its "volume" parameter.
  float Gain() const;

 private:
  std::string name_;
  std::map<std::string, float> exposed_;
  AudioMixerGroup master_;
};

// Decibels to a linear gain (-80 dB and below: silence).
float DecibelToLinear(float db);

class AudioSource : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::AudioSource;
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool playWhenCreated = true;
  bool mute = false;
  float spatialBlend = 0;  // 0: 2D, 1: 3D
  // A 3D source is heard at full volume within minDistance of the listener, then
  // falls off inversely with distance, silent at maxDistance.
  float minDistance = 1, maxDistance = 500;
  float dopplerLevel = 1;  // 0: no pitch shift from motion, 1: as sound in air
  AudioMixerGroup* outputAudioMixerGroup = nullptr;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
  // Named controls of a synthesised sound, such as an engine's "load" (0 off the
  // throttle, 1 full); what a name means is up to the sound that reads it.
  void SetParameter(const std::string& name, float value) { parameters_[name] = value; }
  float GetParameter(const std::string& name, float fallback = 0) const {
    auto it = parameters_.find(name);
    return it == parameters_.end() ? fallback : it->second;
  }
  // Playing, paused or not: a paused source keeps its place but is not heard.
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return playing_ && paused_; }
  float time() const { return time_; }
  // Grows with each Play, so a mixer can tell a restart from a sound that goes on.
  unsigned playCount() const { return playCount_; }

  struct OneShot {
    std::shared_ptr<AudioClip> clip;
    float volume;
    float elapsed;
  };
  const std::vector<OneShot>& oneShots() const { return oneShots_; }

  void OnActivated() override;
  void OnDeactivated() override;
  void OnFrame() override;

 private:
  bool playing_ = false, paused_ = false;
  float time_ = 0;
  unsigned playCount_ = 0;
  std::vector<OneShot> oneShots_;
  std::map<std::string, float> parameters_;
};

class AudioListener : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::AudioListener;
  // The master volume of everything heard, 0..1.
  static float volume();
  static void set_volume(float v);
  static bool pause();
  static void set_pause(bool paused);
};

}  // namespace engine
