/*
 * Turns the scenes' audio sources into a stereo stream in three stages. AudioScene::Collect walks
 * the entities, gives each sound an id and gets its samples or engine traits from the SoundBank;
 * Mixer::Submit matches those ids with the voices it holds; Mixer::Render sums the voices into
 * buses, ducks the beds and limits the result. The id is the link between scene and voice: a known
 * id goes on, a new one starts a voice, a missing one fades out. Submit and Render share the
 * voices under one mutex; the scene and the bank have no lock, so Collect belongs to one thread.
 */
#include "desktop/audio/mixer.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <glm/geometric.hpp>

#include "desktop/audio/synth.h"
#include "engine/engine.h"
#include "engine/game_clock.h"

namespace desktop {

std::shared_ptr<const SoundBuffer> SoundBank::For(const engine::AudioClip& clip) {
  if (!clip.samples.empty()) {
    // The cache is keyed by the clip's address, so the sample count is checked as well: a clip
    // whose count has changed is copied afresh. The map holds only weak pointers; the newest 64
    // copies are kept alive by keepOwn_, and an older one lives on only while something else, such
    // as a voice, still holds it.
    auto& entry = own_[&clip];
    if (auto s = entry.first.lock(); s && entry.second == clip.samples.size()) return s;
    auto s = std::make_shared<SoundBuffer>(
        SoundBuffer{clip.samples, clip.frequency > 0 ? clip.frequency : 44100});
    entry = {s, clip.samples.size()};
    keepOwn_.push_back(s);
    if (keepOwn_.size() > 64) keepOwn_.erase(keepOwn_.begin());
    return s;
  }
  // Lengths are keyed in whole milliseconds, so 1.2502 s and 1.2498 s both become 1250 and share
  // one sound, made at the length that was asked for first.
  const int ms = static_cast<int>(std::lround(clip.length * 1000));
  auto& slot = synthesised_[{clip.synth, ms}];
  if (!slot.valid()) {
    // The recipe is captured by value, because the work may run on another thread after the
    // caller's clip has changed or gone.
    auto make = [recipe = clip.synth, length = clip.length, rate = rate_] {
      return std::shared_ptr<const SoundBuffer>(
          std::make_shared<SoundBuffer>(SoundBuffer{Synthesize(recipe, length, rate), rate}));
    };
    slot = (background_ && clip.length > 2 ? std::async(std::launch::async, make)
                                           : std::async(std::launch::deferred, make))
               .share();
  }
  // Only a background job still running reports a timeout. A deferred one reports itself as
  // deferred, so it falls through to get(), which makes the sound here on the caller's thread the
  // first time and returns the stored result after that.
  if (slot.wait_for(std::chrono::seconds(0)) == std::future_status::timeout) return nullptr;
  return slot.get();
}

std::shared_ptr<const EngineTraits> SoundBank::EngineFor(const engine::AudioClip& clip) {
  if (!clip.samples.empty() || !clip.synth.starts_with("engine:")) return nullptr;
  auto& traits = engines_[clip.synth];
  if (!traits) {
    // The 7 is the length of "engine:". For "engine:abc:3" the next colon is at 10, so the family
    // is the 3 characters from 7, "abc", and the variant is 3. Without a second colon the family
    // is all the rest, and a variant that does not parse stays 0.
    const std::string_view recipe(clip.synth);
    const std::size_t colon = recipe.find(':', 7);
    const std::string_view family =
        recipe.substr(7, colon == std::string_view::npos ? colon : colon - 7);
    int variant = 0;
    if (colon != std::string_view::npos) {
      const std::string_view n = recipe.substr(colon + 1);
      std::from_chars(n.data(), n.data() + n.size(), variant);
    }
    traits = std::make_shared<const EngineTraits>(EngineTraitsFor(family, std::abs(variant)));
  }
  return traits;
}

namespace {

// Gains and pans glide to their targets over these times, pitches follow within
// about this long.
constexpr float kGainSeconds = 0.01f, kPanSeconds = 0.03f, kPitchSeconds = 0.02f;
// A voice this quiet, and getting no louder, is not made at all.
constexpr float kInaudible = 1e-4f;
// Ducking: the beds go down by kDuckRatio dB for each dB the drive is over
// kDuckFromDb, by kMostDuckDb at most; down quickly, back up slowly.
constexpr float kDuckFromDb = -38, kDuckRatio = 0.6f, kMostDuckDb = 8;
constexpr float kDuckAttackSeconds = 0.08f, kDuckReleaseSeconds = 0.3f;
// Faster than this between two collections is a jump (a teleport), not a motion.
constexpr float kFastestMotion = 150;  // m/s

float GroupGain(const engine::AudioSource& s) {
  const engine::AudioMixerGroup* group = s.outputAudioMixerGroup;
  return group && group->mixer ? group->mixer->Gain() : 1.0f;
}

// The driven sounds lead; the music and the looping beds all around the listener sit
// under them.
Bus BusOf(const engine::AudioSource& s) {
  const engine::AudioMixerGroup* group = s.outputAudioMixerGroup;
  const std::string* name = group && group->mixer ? &group->mixer->name() : nullptr;
  // The order matters: a looping 2D sound of the "vehicle" mixer must be found here first, or the
  // loop test below would put it among the beds and duck it under itself.
  if (name && *name == "vehicle") return Bus::Drive;
  if (name && *name == "music") return Bus::Bed;
  if (s.loop && s.spatialBlend <= 0) return Bus::Bed;
  return Bus::Other;
}

struct Found {
  std::vector<engine::AudioSource*> sources;
  engine::Entity* listener = nullptr;
};

void Visit(engine::Entity& o, Found& found) {
  // An inactive entity hides its whole subtree. The walk is depth first, parents before children,
  // and the first enabled listener it meets is the one used.
  if (!o.active()) return;
  for (auto* s : o.GetAll<engine::AudioSource>())
    if (s->activeAndEnabled()) found.sources.push_back(s);
  if (!found.listener)
    if (auto* l = o.Get<engine::AudioListener>(); l && l->activeAndEnabled()) found.listener = &o;
  for (auto& child : o.children()) Visit(*child, found);
}

// Where something is now and how fast it goes, from where it was `dt` ago.
void Follow(const glm::vec3& now, glm::vec3& at, glm::vec3& velocity, bool& placed, float dt) {
  // The first sighting has no earlier position, so it starts at rest. After that each step goes
  // half way to the measured velocity: a source that jumps from rest to a steady 20 m/s reads 10,
  // then 15, then 17.5. With no time passed the old velocity stands.
  if (placed && dt > 0) {
    const glm::vec3 v = (now - at) / dt;
    // Smoothed: frame times jitter, and a sound's pitch should not.
    velocity = glm::length(v) > kFastestMotion ? glm::vec3(0.0f) : velocity + (v - velocity) * 0.5f;
  } else if (!placed) {
    velocity = glm::vec3(0.0f);
  }
  at = now;
  placed = true;
}

}  // namespace

std::vector<VoiceTarget> AudioScene::Collect(SoundBank& bank) {
  std::vector<VoiceTarget> out;
  if (!engine::Engine::exists()) return out;
  Found found;
  for (engine::Entity* root : engine::Engine::instance().AllRoots()) Visit(*root, found);
  const float master = engine::AudioListener::pause() ? 0.0f : engine::AudioListener::volume();
  const double now = engine::GameClock::seconds();
  // Time since the previous collection. On the first call it is measured from zero, which does no
  // harm, as nothing has been placed yet and Follow then ignores it.
  const float dt = static_cast<float>(now - lastSeconds_);
  lastSeconds_ = now;

  ListenerFrame listener;
  const bool hasListener = found.listener != nullptr;
  if (hasListener) {
    const engine::Transform& t = found.listener->transform();
    Follow(t.position(), listenerAt_, listenerVelocity_, listenerPlaced_, dt);
    listener.position = listenerAt_;
    listener.velocity = listenerVelocity_;
    listener.right = t.right();
    listener.forward = t.forward();
  } else {
    // Forgetting the place makes the next listener start at rest, not with a leap from where the
    // last one stood.
    listenerPlaced_ = false;
  }

  // Sources not met again in this pass stay unseen and are dropped at the end, along with their
  // ids and shots.
  for (auto& [_, t] : tracked_) t.seen = false;
  for (engine::AudioSource* s : found.sources) {
    Tracked& t = tracked_[s];
    if (t.source.get() != s) t = Tracked{};  // a new source where an old one was
    t.source.Reset(s);
    t.seen = true;

    // The defaults are full gain, centre, no pitch bend and the whole band, so a 2D source, or a
    // 3D one while there is no listener, is heard as it is.
    Placement place;
    if (s->spatialBlend > 0) {
      Follow(s->transform().position(), t.position, t.velocity, t.placed, dt);
      if (hasListener)
        place = Place(listener, {t.position, t.velocity, s->spatialBlend, s->minDistance,
                                 s->maxDistance, s->dopplerLevel});
    }
    // This part is shared with the one-shots below. Pausing the source enters only into the clip's
    // own gain, so it does not silence them.
    const float heard = GroupGain(*s) * master * place.gain;
    const float gain = (s->mute || s->isPaused() ? 0.0f : std::max(0.0f, s->volume)) * heard;
    // A negative pitch plays forwards at the same speed, and the lower bound keeps the voice
    // moving.
    const float pitch = std::clamp(std::abs(s->pitch), 0.05f, 8.0f);
    auto placeTarget = [&](VoiceTarget& v) {
      v.pitch = pitch;
      v.pan = place.pan;
      v.doppler = place.doppler;
      v.lowpassHz = place.lowpassHz;
      v.bus = BusOf(*s);
    };

    if (s->isPlaying() && s->clip) {
      // A restart or a change of clip takes a new id, so the mixer fades the old voice out while a
      // new one begins, with no jump inside a single voice. Id 0 means no voice, which is why
      // nextId_ starts at 1.
      if (t.id == 0 || t.playCount != s->playCount() || t.clip != s->clip.get()) {
        t.id = nextId_++;
        t.playCount = s->playCount();
        t.clip = s->clip.get();
      }
      VoiceTarget v;
      v.id = t.id;
      v.engine = bank.EngineFor(*s->clip);
      // This is null while the sound is still being made. Submit skips such a target, and when the
      // samples arrive the voice begins at the source's current time, through startAt.
      if (!v.engine) v.sound = bank.For(*s->clip);
      v.load = s->GetParameter("load", 0.5f);
      v.gain = gain;
      v.loop = s->loop;
      v.startAt = s->time();
      placeTarget(v);
      out.push_back(std::move(v));
    } else {
      t.id = 0;
    }

    // One-shots: the ones already known keep their order and grow older; the rest are
    // new. Each keeps the volume it started with and is placed where its source is.
    std::vector<Tracked::Shot> shots;
    // Both lists are walked once, in order. A known shot matches if it has the same clip and was
    // no older than this one is now. With the same clip known at 0.30 and 0.10 s and only 0.12 s
    // listed now, the first is passed over as ended and the second goes on. A shot passed over is
    // not looked at again.
    std::size_t k = 0;
    for (const auto& shot : s->oneShots()) {
      while (k < t.shots.size() &&
             !(t.shots[k].clip == shot.clip.get() && t.shots[k].elapsed <= shot.elapsed + 1e-6f))
        ++k;
      if (k < t.shots.size()) {
        Tracked::Shot kept = t.shots[k++];
        kept.elapsed = shot.elapsed;
        if (!kept.target.sound) {  // made in the background: it starts where it would be now
          kept.target.sound = bank.For(*shot.clip);
          kept.target.startAt = shot.elapsed;
        }
        kept.target.gain = kept.volume * heard;
        placeTarget(kept.target);
        shots.push_back(std::move(kept));
        continue;
      }
      const float volume =
          (s->mute ? 0.0f : std::max(0.0f, s->volume)) * std::max(0.0f, shot.volume);
      Tracked::Shot fresh{shot.clip.get(), shot.elapsed, nextId_++, volume, {}};
      fresh.target.id = fresh.id;
      fresh.target.sound = bank.For(*shot.clip);
      fresh.target.gain = volume * heard;
      fresh.target.loop = false;
      // A shot first seen a little after it began still plays from its first sample, so its attack
      // is not lost.
      fresh.target.startAt = 0;
      placeTarget(fresh.target);
      shots.push_back(std::move(fresh));
    }
    t.shots = std::move(shots);
    for (const auto& shot : t.shots) out.push_back(shot.target);
  }
  std::erase_if(tracked_, [](const auto& e) { return !e.second.seen; });
  return out;
}

// The list must be complete each time, since any voice it does not name starts to fade.
void Mixer::Submit(std::vector<VoiceTarget> targets) {
  std::lock_guard lock(mutex_);
  for (auto& [_, v] : voices_) v.alive = false;
  for (VoiceTarget& t : targets) {
    // An empty buffer must not become a voice: the playback code reads a sample before it tests
    // for the end.
    if (!t.engine && (!t.sound || t.sound->samples.empty())) continue;
    auto [it, fresh] = voices_.try_emplace(t.id);
    Voice& v = it->second;
    if (fresh) {
      if (t.engine) {
        v.engine =
            std::make_unique<EngineVoice>(*t.engine, rate_, static_cast<std::uint32_t>(t.id));
      } else {
        // Seconds become samples at the sound's own rate. A start of 2.5 s in a 2 s loop at 44100
        // Hz is sample 110250, which wraps to 22050; a sound that does not loop starts from 0
        // instead.
        v.position = std::max(0.0f, t.startAt) * t.sound->rate;
        if (v.position >= t.sound->samples.size())
          v.position =
              t.loop ? std::fmod(v.position, static_cast<double>(t.sound->samples.size())) : 0;
      }
      // Only the gain ramps up from nothing. Pan and rate start at their goals, so a new sound
      // neither sweeps in from the centre nor slides into pitch.
      v.gain = 0;
      PanGains(t.pan, v.left, v.right);
      v.rate = t.pitch * t.doppler;
    }
    // The target is moved last, after the reads above. The voice then shares ownership of the
    // samples, so they outlast the source while it fades.
    v.target = std::move(t);
    v.alive = true;
  }
}

// One voice's mono samples, its gain applied.
void Mixer::RenderVoice(Voice& v, float* mono, int frames) {
  // The largest change per sample: at 48000 Hz a full ramp from 0 to 1 takes 480 samples. The
  // clamp lets the last step land exactly on the goal, so a fading voice does reach 0.
  const float step = 1.0f / (kGainSeconds * rate_);
  const float goal = v.alive ? v.target.gain : 0.0f;
  const float rateGoal = v.target.pitch * v.target.doppler;
  const float follow = 1 - std::exp(-1.0f / (kPitchSeconds * rate_));
  if (v.engine) {
    // The engine glides its own speed across the block.
    v.engine->Render(mono, frames, engine::kEngineClipRpm * v.target.pitch, v.target.load,
                     v.target.doppler);
    for (int i = 0; i < frames; ++i) {
      v.gain += std::clamp(goal - v.gain, -step, step);
      mono[i] *= v.gain;
    }
    return;
  }
  const SoundBuffer& sound = *v.target.sound;
  const std::size_t n = sound.samples.size();
  // Source samples per output frame at normal pitch: a 22050 Hz sound in a 44100 Hz mix moves on
  // by 0.5.
  const double ratio = sound.rate / static_cast<double>(rate_);
  int i = 0;
  for (; i < frames && !v.finished; ++i) {
    v.gain += std::clamp(goal - v.gain, -step, step);
    v.rate += (rateGoal - v.rate) * follow;
    // The position is below n at the top of each turn. At 10.25 the result is three quarters of
    // sample 10 and one quarter of sample 11; after the last sample a loop blends into its first,
    // any other sound into silence.
    const std::size_t a = static_cast<std::size_t>(v.position);
    const float frac = static_cast<float>(v.position - a);
    const float s0 = sound.samples[a];
    const float s1 = a + 1 < n ? sound.samples[a + 1] : (v.target.loop ? sound.samples[0] : 0.0f);
    mono[i] = (s0 + (s1 - s0) * frac) * v.gain;
    v.position += v.rate * ratio;
    if (v.position >= n) {
      if (v.target.loop)
        v.position = std::fmod(v.position, static_cast<double>(n));
      else
        v.finished = true;
    }
  }
  std::fill(mono + i, mono + frames, 0.0f);
}

void Mixer::Render(float* stereo, int frames) {
  // Held for the whole block, so Submit waits and cannot change the voices half way through.
  std::lock_guard lock(mutex_);
  const auto size = static_cast<std::size_t>(frames);
  mono_.assign(size, 0.0f);
  for (auto& bus : buses_) bus.assign(2 * size, 0.0f);
  const float panStep = 1.0f / (kPanSeconds * rate_);

  for (auto& [_, v] : voices_) {
    const float goal = v.alive ? v.target.gain : 0.0f;
    if (v.finished) continue;
    // Both must be low: a voice fading out is still rendered until its ramp is done, and one about
    // to rise is rendered from the start.
    if (goal < kInaudible && v.gain < kInaudible) {
      // Too quiet to hear: it keeps its place in time but costs nothing.
      v.gain = goal;
      if (v.target.sound) {
        const std::size_t n = v.target.sound->samples.size();
        v.position += v.target.pitch * v.target.doppler * frames * v.target.sound->rate /
                      static_cast<double>(rate_);
        if (v.position >= n) {
          if (v.target.loop)
            v.position = std::fmod(v.position, static_cast<double>(n));
          else
            v.finished = true;
        }
      }
      continue;
    }
    RenderVoice(v, mono_.data(), frames);

    // The air's and the head's dulling, then the ears.
    const float hz = v.target.lowpassHz;
    // With no cut-off the factor is 1 and the filter passes the samples unchanged. The cap keeps
    // the cut-off below half the sample rate.
    const float a =
        hz > 0 ? 1 - std::exp(-2 * 3.14159265f * std::min(hz, 0.45f * rate_) / rate_) : 1.0f;
    float left = 0, right = 0;
    PanGains(v.target.pan, left, right);
    float* bus = buses_[static_cast<int>(v.target.bus)].data();
    for (int i = 0; i < frames; ++i) {
      v.lowpass += (mono_[i] - v.lowpass) * a;
      v.left += std::clamp(left - v.left, -panStep, panStep);
      v.right += std::clamp(right - v.right, -panStep, panStep);
      bus[2 * i] += v.lowpass * v.left;
      bus[2 * i + 1] += v.lowpass * v.right;
    }
  }
  // A finished voice is kept while its source still lists it, so it does not start over.
  std::erase_if(voices_, [](const auto& e) {
    return !e.second.alive && (e.second.finished || e.second.gain <= 0.0f);
  });

  // The beds duck under the drive: its level followed, the beds' gain set from it
  // every few frames and glided between.
  const float attack = 1 - std::exp(-1.0f / (kDuckAttackSeconds * rate_));
  const float release = 1 - std::exp(-1.0f / (kDuckReleaseSeconds * rate_));
  const float* drive = buses_[static_cast<int>(Bus::Drive)].data();
  const float* bed = buses_[static_cast<int>(Bus::Bed)].data();
  const float* other = buses_[static_cast<int>(Bus::Other)].data();
  float duckGoal = duck_;
  for (int i = 0; i < frames; ++i) {
    const float power = 0.5f * (drive[2 * i] * drive[2 * i] + drive[2 * i + 1] * drive[2 * i + 1]);
    driveLevel_ += (power - driveLevel_) * (power > driveLevel_ ? attack : release);
    // The logarithm and power are costly, so they run once in 32 frames. A drive at -30 dB is 8 dB
    // over the threshold and asks for 4.8 dB of ducking; from about -24.7 dB up the answer stays
    // at 8. The tiny addend keeps silence finite, at -120 dB.
    if (i % 32 == 0) {
      const float db = 10 * std::log10(driveLevel_ + 1e-12f);
      duckGoal =
          engine::DecibelToLinear(-std::clamp((db - kDuckFromDb) * kDuckRatio, 0.0f, kMostDuckDb));
    }
    duck_ += (duckGoal - duck_) * 0.002f;
    stereo[2 * i] = drive[2 * i] + other[2 * i] + bed[2 * i] * duck_;
    stereo[2 * i + 1] = drive[2 * i + 1] + other[2 * i + 1] + bed[2 * i + 1] * duck_;
  }
  // This must come last, since the summed buses can exceed the ceiling.
  limiter_.Process(stereo, frames);
}

float Mixer::duckDecibels() const {
  // The mutex is not recursive, so this must not be called from code that already holds it.
  std::lock_guard lock(mutex_);
  return 20 * std::log10(std::max(duck_, 1e-6f));
}

}  // namespace desktop
