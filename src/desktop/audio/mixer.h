#pragma once
// Mixing the engine's audio sources. The main thread turns the sources of the loaded
// scenes into targets once a frame (AudioScene::Collect), placing the 3D ones around
// the listener; the audio thread renders them (Mixer::Render), gliding gains, pans and
// pitches so changes never click. The mix has three parts: what is driven (the
// "vehicle" mixer's sounds) leads, the music and the ambient beds sit beneath and duck
// under it while it is loud, and the rest (the game's effects and the interface) goes
// in as it is; a limiter on the master keeps every sample under -1 dBFS. No device
// code here.
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "desktop/audio/engine_synth.h"
#include "desktop/audio/limiter.h"
#include "desktop/audio/spatial.h"
#include "engine/audio/audio.h"

namespace desktop {

struct SoundBuffer {
  std::vector<float> samples;  // mono
  int rate = 44100;
};

// A clip's samples: its own when it has them, else synthesised from its recipe (once
// per recipe and length). Long sounds (the music) are made in the background, so the
// first frame does not wait for them: until then For answers null.
class SoundBank {
 public:
  // `background` false makes every sound at once, on the caller's thread (a recording
  // that must hear the music from its first frame).
  explicit SoundBank(int rate = 44100, bool background = true)
      : rate_(rate), background_(background) {}
  std::shared_ptr<const SoundBuffer> For(const engine::AudioClip& clip);
  // An engine clip ("engine:<family>[:<n>]" with no samples of its own) is played by a
  // live engine voice: its traits, or null for any other clip.
  std::shared_ptr<const EngineTraits> EngineFor(const engine::AudioClip& clip);

 private:
  int rate_;
  bool background_;
  std::map<std::string, std::shared_ptr<const EngineTraits>> engines_;
  std::map<std::pair<std::string, int>, std::shared_future<std::shared_ptr<const SoundBuffer>>>
      synthesised_;
  std::map<const engine::AudioClip*, std::pair<std::weak_ptr<const SoundBuffer>, std::size_t>> own_;
  std::vector<std::shared_ptr<const SoundBuffer>> keepOwn_;
};

// Which part of the mix a sound is in.
enum class Bus { Drive, Bed, Other };

struct VoiceTarget {
  std::uint64_t id = 0;  // the same for as long as the same sound goes on
  std::shared_ptr<const SoundBuffer> sound;
  // Or an engine made live: it turns at kEngineClipRpm x pitch under `load`.
  std::shared_ptr<const EngineTraits> engine;
  float load = 0.5f;
  float gain = 1;   // source volume x mixer group x listener x distance
  float pitch = 1;  // playback rate
  bool loop = false;
  float startAt = 0;    // seconds into the sound where a new voice begins
  float pan = 0;        // -1 left .. 1 right
  float doppler = 1;    // pitch ratio from motion, on top of `pitch`
  float lowpassHz = 0;  // 0: the whole band
  Bus bus = Bus::Other;
};

// The engine's sources as targets for the mixer. Keeps the ids of sources and of the
// one-shots already started, so each plays once.
class AudioScene {
 public:
  std::vector<VoiceTarget> Collect(SoundBank& bank);

 private:
  struct Tracked {
    engine::Handle<engine::AudioSource> source;
    std::uint64_t id = 0;  // of the playing clip voice
    glm::vec3 position{0.0f}, velocity{0.0f};
    bool placed = false;  // position holds where it was at the last collection
    unsigned playCount = 0;
    const engine::AudioClip* clip = nullptr;
    struct Shot {
      const engine::AudioClip* clip;
      float elapsed;
      std::uint64_t id;
      float volume;  // the source's volume times the shot's, as it started
      VoiceTarget target;
    };
    std::vector<Shot> shots;
    bool seen = false;
  };
  std::map<const engine::AudioSource*, Tracked> tracked_;
  std::uint64_t nextId_ = 1;
  // The listener's motion, from where it was at the last collection.
  glm::vec3 listenerAt_{0.0f}, listenerVelocity_{0.0f};
  bool listenerPlaced_ = false;
  double lastSeconds_ = 0;
};

class Mixer {
 public:
  explicit Mixer(int rate) : rate_(rate), limiter_(rate) {}
  // Replaces the targets; voices missing from them fade out.
  void Submit(std::vector<VoiceTarget> targets);
  // Interleaved stereo floats, `frames` of them.
  void Render(float* stereo, int frames);
  // How far the beds are ducked now, in dB (0 or less).
  float duckDecibels() const;

 private:
  struct Voice {
    VoiceTarget target;
    std::unique_ptr<EngineVoice> engine;
    double position = 0;        // in the sound's samples
    float gain = 0;             // current, ramping to target.gain
    float left = 1, right = 1;  // current ear gains, ramping to the target's pan
    float rate = 1;             // current playback rate, gliding to pitch x doppler
    float lowpass = 0;          // the one-pole's state
    bool alive = true;          // in the latest targets
    bool finished = false;
  };
  void RenderVoice(Voice& v, float* mono, int frames);

  int rate_;
  mutable std::mutex mutex_;
  std::map<std::uint64_t, Voice> voices_;
  std::vector<float> mono_, buses_[3];
  float driveLevel_ = 0;  // the drive bus's mean square, followed
  float duck_ = 1;        // the beds' gain now
  Limiter limiter_;
};

}  // namespace desktop
