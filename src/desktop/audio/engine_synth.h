#pragma once
// Engine notes made as they are made in an engine: each cylinder's firing sends a
// pressure pulse (and a burst of combustion noise) down its bank's exhaust, whose pipe
// rings at its own resonance and whose silencer takes off the top; the intake adds a
// breathy roar under load. The cylinders fire in their engine's order and intervals,
// so a V8 burbles, a V-twin lopes and an inline six hums; under load the pulses are
// strong, sharp and noisy, off the throttle they soften and darken, with the odd
// uneven burble. Pitch follows the crank: nothing is resampled, so the exhaust's
// resonances stay put while the firing rate runs from idle to the limiter.
#include <array>
#include <cstdint>
#include <string_view>

#include "desktop/audio/synth_noise.h"

namespace desktop {

struct EngineTraits {
  static constexpr int kMaxCylinders = 12;
  int cylinders = 4;
  bool twoStroke = false;  // fires every turn of the crank, not every other
  // When each cylinder fires, as a share of the engine's cycle (in firing order), which
  // of the two exhaust banks it blows into, and how strong its pulse is.
  std::array<float, kMaxCylinders> fireAt{};
  std::array<int, kMaxCylinders> bank{};
  std::array<float, kMaxCylinders> trim{};
  float rpmScale = 1;            // crank speed over the vehicle's rev counter
  float pipeHz[2] = {120, 120};  // each bank's exhaust resonance
  float pipeQ = 3, pipeLevel = 0.6f;
  float bodyHz = 900, offBodyHz = 350;  // the silencer's corner on and off load
  float raspHz = 1800, rasp = 0.25f;    // the tailpipe's rasp, on load
  float intakeHz = 500, intake = 0.15f;
  float noise = 0.5f;    // combustion noise with each firing
  float jitter = 0.03f;  // firing-to-firing variation of the pulses
  float burble = 0.1f;   // uneven pulses off the throttle
  float gain = 1;
};

// The engine of a recipe's family ("i4", "v8", "single250", ...: the catalogue's
// engines and a few aliases) and variant; an unknown family sounds as an inline four.
EngineTraits EngineTraitsFor(std::string_view family, int variant);

// One engine's running note. Its speed and load may change every call; they glide
// across the block, so a change never steps.
class EngineVoice {
 public:
  EngineVoice(const EngineTraits& traits, int rate, std::uint32_t seed);
  // Writes `n` mono samples of the engine at `rpm` (as the vehicle's rev counter shows
  // it) and `load` 0..1 (0 off the throttle, 1 full). `timeScale` scales every
  // frequency heard, as a moving source's Doppler shift does.
  void Render(float* out, int n, float rpm, float load, float timeScale = 1);

 private:
  struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    void LowPass(float hz, float q, float rate);
    void BandPass(float hz, float q, float rate);
    float operator()(float x) {
      const float y = b0 * x + z1;
      z1 = b1 * x - a1 * y + z2;
      z2 = b2 * x - a2 * y;
      return y;
    }
  };
  void Tune(float rpm, float load, float timeScale);

  EngineTraits traits_;
  float rate_;
  SynthNoise noise_;
  double phase_ = 0, nextAt_ = 0;  // in engine cycles since the cycle began
  int next_ = 0;                   // the next cylinder to fire
  float rpm_ = -1, load_ = 0, timeScale_ = 1;
  float excitation_[2][2] = {};  // per bank: this sample, the next
  float noiseEnv_[2] = {};
  float noiseDecay_ = 0.99f;
  float wander_ = 0, wanderTarget_ = 0;
  Biquad body_[2], pipe_[2], rasp_, intake_;
  float tilt_[2] = {};
  float dcIn_ = 0, dcOut_ = 0;
  // Set by Tune for the block being made.
  float step_ = 0, pulse_ = 1, raspLevel_ = 0, intakeLevel_ = 0, drive_ = 1, level_ = 1;
  float tiltCoef_ = 0.1f;
};

}  // namespace desktop
