/*
 * Makes a clip's mono samples from a short text recipe such as "horn:2": a kind, then for most
 * kinds a variant number, split at colons. Synthesize chooses the branch for the kind, which fills
 * the buffer, and then either folds the end into the start for a loop or fades both ends of a
 * sound played once. A looping branch calls grow before it fills, because CloseLoop later takes
 * that extra length away again.
 */
#include "desktop/audio/synth.h"

#include "desktop/audio/effect_synth.h"
#include "desktop/audio/engine_synth.h"
#include "desktop/audio/synth_noise.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/audio/audio.h"

namespace desktop {
namespace {

constexpr float kTau = 6.28318530718f;

// The parts are views into the recipe, so its text must outlive them. There is always at least
// one, even for an empty recipe, and Synthesize relies on that when it reads parts[0]. With no
// colon left the count is huge, and substr cuts it at the end.
std::vector<std::string_view> Split(std::string_view s) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t colon = s.find(':', start);
    parts.push_back(s.substr(start, colon - start));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  return parts;
}

// A part that is missing, not a number or too large gives 0, and a minus sign is dropped. The
// callers use the result with % to choose from a table, so it must not be negative.
int Variant(const std::vector<std::string_view>& parts, std::size_t at) {
  if (at >= parts.size()) return 0;
  int v = 0;
  auto [p, ec] = std::from_chars(parts[at].data(), parts[at].data() + parts[at].size(), v);
  return ec == std::errc() ? std::abs(v) : 0;
}

// Blends the last few milliseconds into the first so a loop has no seam.
void CloseLoop(std::vector<float>& s, int rate) {
  // The fold is 20 ms, 960 samples at 48000 Hz, but at most a quarter of the sound, so that very
  // short buffers keep most of themselves.
  const std::size_t n = std::min<std::size_t>(s.size() / 4, static_cast<std::size_t>(rate * 0.02f));
  if (n < 2) return;
  const std::size_t tail = s.size() - n;
  for (std::size_t i = 0; i < n; ++i) {
    // The first sample becomes s[tail], the one that followed s[tail - 1], which is the last
    // sample after the cut; so the wrap runs on as the sound did. Over the fold the weight then
    // moves to the original start.
    const float t = static_cast<float>(i) / n;
    s[i] = s[i] * t + s[tail + i] * (1 - t);
  }
  s.resize(tail);
}

void Envelope(std::vector<float>& s, int rate, float attack, float release) {
  const std::size_t a = static_cast<std::size_t>(attack * rate),
                    r = static_cast<std::size_t>(release * rate);
  // Straight ramps that bring the first and last samples to 0. A ramp of no samples skips its
  // loop, so nothing is divided by zero, and a sound shorter than its ramps stays within bounds.
  for (std::size_t i = 0; i < s.size() && i < a; ++i) s[i] *= static_cast<float>(i) / a;
  for (std::size_t i = 0; i < s.size() && i < r; ++i)
    s[s.size() - 1 - i] *= static_cast<float>(i) / r;
}

float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }

void Music(std::vector<float>& out, int rate, float seconds) {
  // Four chords, a bar each, at a tempo that fits a whole number of bars in the loop.
  const float barGuess = 4 * 60.0f / 116.0f;
  // The tempo bends so that whole bars fill the length: 20 s is 9.67 bars at 116 beats a minute,
  // so it gets 10 bars of 2 s, which is 120.
  const int bars = std::max(1, static_cast<int>(std::lround(seconds / barGuess)));
  const float bar = seconds / bars, beat = bar / 4;
  // A minor, F, C, G: roots and triads in semitones from A4.
  const int roots[4] = {0, -4, 3, -2};
  const int triads[4][3] = {{0, 3, 7}, {0, 4, 7}, {0, 4, 7}, {0, 4, 7}};
  SynthNoise noise(7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    // The extra tail past the loop's end wraps to bar 0, so what CloseLoop blends into the start
    // is the same music.
    const int b = static_cast<int>(t / bar) % bars;
    const int chord = b % 4;
    const float inBar = std::fmod(t, bar), inBeat = std::fmod(t, beat);
    const float inEighth = std::fmod(t, beat / 2), inSixteenth = std::fmod(t, beat / 4);
    float v = 0;
    // Pad: the triad, soft triangles with a slow swell each bar.
    const float swell = std::min(1.0f, inBar / 0.4f) * std::min(1.0f, (bar - inBar) / 0.2f);
    for (int k = 0; k < 3; ++k) {
      const float f = Note(roots[chord] + triads[chord][k] - 12);
      // The phase runs from 0 to 1 in each cycle, and the expression below turns it into a
      // triangle between -1 and 1.
      const float ph = std::fmod(f * t, 1.0f);
      v += 0.06f * swell * (4 * std::abs(ph - 0.5f) - 1);
    }
    // Bass on eighths.
    {
      const float f = Note(roots[chord] - 24);
      v += 0.22f * std::sin(kTau * f * t) * std::exp(-inEighth * 5) *
           std::min(1.0f, inEighth / 0.004f);
    }
    // Arpeggio on sixteenths.
    {
      // Root, third, fifth, then the third an octave up: 0, 3, 7, 15 semitones over the root for
      // the minor chord. Step 3 needs its own case, as a triad has only three entries.
      const int step = static_cast<int>(inBar / (beat / 4)) % 4;
      const int tone = step == 3 ? triads[chord][1] + 12 : triads[chord][step];
      const float f = Note(roots[chord] + tone);
      v += 0.07f * std::sin(kTau * f * t) * std::exp(-inSixteenth * 18) *
           std::min(1.0f, inSixteenth / 0.003f);
    }
    // Kick on beats one and three, a closed hat on the off-beats.
    const int beatIndex = static_cast<int>(inBar / beat);
    if (beatIndex % 2 == 0) {
      // The pitch drops from 140 Hz towards 50 within the beat, which gives the drum its thump.
      const float f = 50 + 90 * std::exp(-inBeat * 30);
      v += 0.35f * std::sin(kTau * f * inBeat) * std::exp(-inBeat * 9);
    }
    if (inBeat >= beat / 2) {
      const float th = inBeat - beat / 2;
      v += 0.04f * noise() * std::exp(-th * 60);
    }
    out[i] = v;
  }
}

// The engine turning steadily at the rev counter's kEngineClipRpm, half loaded: what a
// source plays, resampled, when it has no voice of its own for the engine.
void Engine(std::vector<float>& out, int rate, std::string_view family, int n) {
  EngineVoice voice(EngineTraitsFor(family, n), rate, 31 + static_cast<std::uint32_t>(n));
  // Settled first, so the loop holds the running note and not its start.
  std::vector<float> warm(static_cast<std::size_t>(rate / 4));
  voice.Render(warm.data(), static_cast<int>(warm.size()), engine::kEngineClipRpm, 0.5f);
  // The same voice runs straight on from the warm-up, so its state must not be reset between the
  // two calls.
  voice.Render(out.data(), static_cast<int>(out.size()), engine::kEngineClipRpm, 0.5f);
}

void Tone(std::vector<float>& out, int rate, float f, float second, float level) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    out[i] = level * (std::sin(kTau * f * t) + second * std::sin(kTau * 2 * f * t));
  }
}

}  // namespace

std::vector<float> Synthesize(std::string_view recipe, float seconds, int rate) {
  // Written as a negated test so that NaN is caught too, along with zero and negative lengths. The
  // cap below bounds the memory and time one recipe can take.
  if (!(seconds > 0) || !std::isfinite(seconds)) seconds = 0.5f;
  seconds = std::min(seconds, 120.0f);
  const auto parts = Split(recipe);
  const std::string_view kind = parts[0];
  const std::string_view what = parts.size() > 1 ? parts[1] : std::string_view{};
  bool loops = false;
  // Loops get a little extra that CloseLoop folds back into the start.
  const float extra = 0.02f;
  std::vector<float> s(std::max<std::size_t>(1, static_cast<std::size_t>(seconds * rate)));
  // One second at 48000 Hz grows to 48960 samples, and CloseLoop brings it back to 48000.
  auto grow = [&] { s.resize(static_cast<std::size_t>((seconds + extra) * rate)); };
  // The seed depends only on the recipe's length, so "muffler:1" and "muffler:2", both 9
  // characters, start from the same noise.
  SynthNoise noise(static_cast<std::uint32_t>(recipe.size()) * 97 + 3);

  if (kind == "music") {
    loops = true;
    grow();
    Music(s, rate, seconds);
  } else if (kind == "ui" && what == "click") {
    for (std::size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / rate;
      s[i] = 0.5f * std::sin(kTau * 1700 * t) * std::exp(-t * 90) +
             0.2f * noise() * std::exp(-t * 400);
    }
  } else if (kind == "ui" && what == "clear") {
    float phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / s.size();
      // Here t is the fraction of the sound, not seconds, so the fall from 900 to 200 Hz fits any
      // length.
      phase += kTau * (900 - 700 * t) / rate;
      s[i] = (0.3f * std::sin(phase) + 0.12f * noise()) * (1 - t) * std::min(1.0f, t * 40);
    }
  } else if (kind == "engine") {
    loops = true;
    grow();
    Engine(s, rate, what, Variant(parts, 2));
  } else if (kind == "turbo") {
    loops = true;
    grow();
    const int n = Variant(parts, 1);
    float lp = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / rate;
      lp += (noise() - lp) * 0.5f;
      s[i] = 0.08f * std::sin(kTau * (2600 + 220 * (n % 5)) * t + 0.3f * std::sin(kTau * 5 * t)) +
             0.05f * lp;
    }
  } else if (kind == "gearbox") {
    loops = true;
    grow();
    const float f = 640 + 90 * (Variant(parts, 1) % 6);
    Tone(s, rate, f, 0.35f, 0.08f);
  } else if (kind == "shift") {
    const int n = Variant(parts, 1);
    for (std::size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / rate;
      s[i] = 0.45f * std::sin(kTau * (70 + 15 * (n % 4)) * t) * std::exp(-t * 25) +
             0.3f * noise() * std::exp(-t * 120);
    }
  } else if (kind == "muffler") {
    // Crackle: short pops at random moments, denser for higher variants.
    const int n = Variant(parts, 1);
    // A rate per second, from 14 for variant 0 to 38 for variant 4. It is divided by the sample
    // rate below, so the density does not depend on that rate.
    const float rateOfPops = 14 + 6 * (n % 5);
    float pop = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if ((noise() + 1) * 0.5f < rateOfPops / rate) pop = 0.6f + 0.4f * (noise() + 1) * 0.5f;
      s[i] = pop * noise() * 0.5f;
      // Each pop halves in about 115 samples.
      pop *= 0.994f;
    }
  } else if (kind == "horn") {
    loops = true;
    grow();
    static constexpr float kPairs[][2] = {
        {420, 520}, {350, 440}, {500, 630}, {300, 380}, {660, 830}};
    const auto& pair = kPairs[Variant(parts, 1) % 5];
    for (std::size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / rate;
      const float a = std::sin(kTau * pair[0] * t), b = std::sin(kTau * pair[1] * t);
      // The tanh flattens the peaks where both notes add up, for a harsher sound, and keeps the
      // level under 0.28.
      s[i] = 0.28f * std::tanh(2.5f * (a + b));
    }
  } else if (kind == "siren") {
    loops = true;
    grow();
    const int n = Variant(parts, 1);
    // Even variants make one slow sweep over the loop, so the pitch ends where it began; odd ones
    // warble six times a second.
    const float sweep = n % 2 == 0 ? 1.0f / std::max(0.5f, seconds) : 6.0f;
    float phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const float t = static_cast<float>(i) / rate;
      const float f = 1000 + 380 * std::sin(kTau * sweep * t);
      // The phase is summed step by step because the pitch moves. Multiplying the changing
      // frequency by t would make the swings wider as t grows.
      phase += kTau * f / rate;
      s[i] = 0.3f * std::tanh(1.8f * std::sin(phase));
    }
  } else if (kind == "skid" || kind == "impact" || kind == "ambient") {
    const bool loop = kind != "impact";
    if (loop) grow();
    SynthesizeEffect(kind, Variant(parts, 1), rate, s, loops);
  } else {
    // Something new: a soft, short-lived tone rather than silence.
    Tone(s, rate, 440, 0.25f, 0.15f);
    // The fade out is at most half the length, so it cannot cover all of a very short tone. The
    // short fades at the end are then applied as well.
    Envelope(s, rate, 0.01f, std::min(0.2f, seconds * 0.5f));
  }
  // A loop must not be faded, or it would dip to silence on every turn.
  if (loops)
    CloseLoop(s, rate);
  else
    Envelope(s, rate, 0.001f, 0.004f);
  return s;
}

}  // namespace desktop
