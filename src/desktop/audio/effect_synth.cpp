#include "desktop/audio/effect_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "desktop/audio/synth_noise.h"

namespace desktop {
namespace {

constexpr float kTau = 6.28318530718f;

// A rubber squeal: a few close, wobbling partials over a band of hiss.
void Skid(std::vector<float>& s, int rate, int n) {
  SynthNoise noise(11 + n);
  const float base = 1150 + 90 * (n % 4);
  float band = 0, low = 0, p1 = 0, p2 = 0, p3 = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    const float wobble = 1 + 0.03f * std::sin(kTau * 7 * t) + 0.02f * std::sin(kTau * 13.3f * t);
    p1 += kTau * base * wobble / rate;
    p2 += kTau * base * 1.48f * wobble / rate;
    p3 += kTau * base * 2.03f * wobble / rate;
    // Band-passed noise: the hiss of the tread.
    const float x = noise();
    low += (x - low) * 0.35f;
    band += (low - band) * 0.08f;
    const float hiss = low - band;
    const float grain = 0.75f + 0.25f * std::sin(kTau * 31 * t + std::sin(kTau * 3 * t));
    s[i] =
        grain * (0.32f * std::sin(p1) + 0.18f * std::sin(p2) + 0.1f * std::sin(p3)) + 0.44f * hiss;
  }
}

// A thud of the body, a crack of the hit and, for the harder ones, rattling bits.
void Impact(std::vector<float>& s, int rate, int n) {
  SynthNoise noise(71 + n);
  const int level = std::clamp(n, 0, 2);
  const float thudHz = 90 - 20 * level;
  const float decay = 26 - 8 * level;
  float low = 0;
  float debris = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    const float x = noise();
    low += (x - low) * (0.15f + 0.1f * level);
    float v = 0.55f * std::sin(kTau * thudHz * t * (1 - 0.3f * t)) * std::exp(-t * decay);
    v += (0.35f + 0.15f * level) * low * std::exp(-t * (60 - 15 * level));
    // Metal ringing on the bigger hits.
    if (level >= 1)
      v += 0.08f * level * std::sin(kTau * 620 * t) * std::sin(kTau * 947 * t) * std::exp(-t * 9);
    // Falling pieces: sparse clicks that thin out.
    if (level == 2) {
      if ((noise() + 1) * 0.5f < 60.0f / rate * std::exp(-t * 3)) debris = 0.5f;
      v += debris * noise();
      debris *= 0.992f;
    }
    s[i] = std::tanh(v * 1.6f) * 0.95f;
  }
}

// Distant traffic: a low rumble that swells and ebbs, wind in the high band, and now
// and then a far horn.
void CityBed(std::vector<float>& s, int rate) {
  SynthNoise noise(203);
  const float seconds = static_cast<float>(s.size()) / rate;
  // Swells at whole numbers of cycles over the loop, so it joins without a seam.
  auto cycles = [seconds](float hz) { return std::max(1.0f, std::round(hz * seconds)) / seconds; };
  const float swellA = cycles(0.11f), swellB = cycles(0.27f), gust = cycles(0.07f);
  float rumble = 0, rumble2 = 0, air = 0, airLow = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    const float x = noise();
    rumble += (x - rumble) * 0.01f;
    rumble2 += (rumble - rumble2) * 0.02f;
    airLow += (x - airLow) * 0.2f;
    air = x - airLow;
    const float traffic =
        0.6f + 0.25f * std::sin(kTau * swellA * t) + 0.15f * std::sin(kTau * swellB * t + 1.3f);
    const float wind = 0.5f + 0.5f * std::sin(kTau * gust * t + 0.4f);
    float v = 2.2f * rumble2 * traffic + 0.025f * air * wind;
    // Two far horns in the loop, soft and short.
    for (float at : {seconds * 0.31f, seconds * 0.77f}) {
      const float dt = t - at;
      if (dt > 0 && dt < 0.5f) {
        const float env = std::min(1.0f, dt * 30) * std::min(1.0f, (0.5f - dt) * 10);
        v += 0.025f * env * (std::sin(kTau * 392 * t) + std::sin(kTau * 494 * t));
      }
    }
    s[i] = v;
  }
}

}  // namespace

bool SynthesizeEffect(std::string_view kind, int variant, int rate, std::vector<float>& out,
                      bool& loops) {
  if (kind == "skid") {
    loops = true;
    Skid(out, rate, variant);
  } else if (kind == "impact") {
    loops = false;
    Impact(out, rate, variant);
  } else if (kind == "ambient") {
    loops = true;
    CityBed(out, rate);
  } else {
    return false;
  }
  return true;
}

}  // namespace desktop
