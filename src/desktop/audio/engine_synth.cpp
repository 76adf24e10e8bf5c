#include "desktop/audio/engine_synth.h"

#include <algorithm>
#include <cmath>

namespace desktop {
namespace {

constexpr float kPi = 3.14159265359f;
// The rev counter's span the voices are voiced for: idle to the limiter.
constexpr float kIdleRpm = 800, kRedlineRpm = 7000;
// Engine parameters glide and filters retune once per this many samples.
constexpr int kBlock = 32;

// One engine family's voicing. Cylinders fire at even intervals of the cycle, but for
// an odd-fire engine every second one comes `oddFire` crank degrees late; banks and
// trims are in firing order (trims left at 0 are 1).
struct Voicing {
  std::string_view names;  // the recipe's family names, space-separated
  int cylinders;
  bool twoStroke;
  float oddFire, rpmScale;
  std::array<int, EngineTraits::kMaxCylinders> banks;
  std::array<float, EngineTraits::kMaxCylinders> trims;
  float pipeHz0, pipeHz1, pipeQ, pipeLevel;
  float bodyHz, offBodyHz, raspHz, rasp, intakeHz, intake;
  float noise, jitter, burble, gain;
};

// clang-format off
constexpr Voicing kVoicings[] = {
  // A plain four into a four-two-one manifold: also what an unknown family sounds as.
  {"i4 inline4", 4, false, 0, 1, {0, 1, 1, 0}, {1, 0.97f, 1.03f, 0.98f},
   120, 128, 3, 0.6f, 900, 350, 1800, 0.25f, 480, 0.15f, 0.5f, 0.03f, 0.1f, 1},
  // Silky: six even pulses into a six-into-two manifold, little to tell them apart.
  {"i6", 6, false, 0, 1, {0, 0, 0, 1, 1, 1}, {1, 0.98f, 1.02f, 0.99f, 1.01f, 0.97f},
   95, 101, 2.5f, 0.6f, 1100, 380, 2300, 0.2f, 650, 0.2f, 0.35f, 0.02f, 0.08f, 1},
  // Even firing across two banks, a little rougher than the straight six.
  {"v6", 6, false, 0, 1, {0, 1, 0, 1, 0, 1}, {1, 0.93f, 1.04f, 0.95f, 1, 0.94f},
   105, 118, 3, 0.6f, 950, 340, 1600, 0.3f, 520, 0.18f, 0.5f, 0.03f, 0.12f, 1},
  // Cross-plane: even firing overall, but each bank gets its pulses unevenly (left,
  // right, right, left, right, left, left, right): the burble.
  {"v8", 8, false, 0, 0.9f, {0, 1, 1, 0, 1, 0, 0, 1}, {1, 0.84f, 0.86f, 1, 0.83f, 0.98f, 1.02f, 0.85f},
   84, 74, 3, 0.6f, 700, 260, 1300, 0.25f, 380, 0.2f, 0.6f, 0.04f, 0.35f, 1},
  // Twelve even pulses and a short, free exhaust: a high, smooth howl.
  {"v12", 12, false, 0, 1.15f, {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}, {},
   140, 150, 2, 0.6f, 1500, 500, 2800, 0.3f, 800, 0.25f, 0.25f, 0.015f, 0.05f, 1},
  // A boxer's banks alternate and its exhaust rasps.
  {"flat6", 6, false, 0, 1.1f, {0, 1, 0, 1, 0, 1}, {1, 0.9f, 1, 0.92f, 1.02f, 0.9f},
   115, 128, 3.5f, 0.6f, 1200, 420, 2100, 0.4f, 700, 0.2f, 0.4f, 0.025f, 0.15f, 1},
  // A slow four with hard combustion: the clatter rides on a dull exhaust.
  {"diesel", 4, false, 0, 0.62f, {0, 1, 1, 0}, {1, 0.96f, 1.03f, 0.97f},
   70, 76, 2, 0.6f, 450, 220, 3200, 0.5f, 300, 0.1f, 1.1f, 0.05f, 0, 1},
  // A 45-degree twin fires at 0 and 405 degrees of its 720: the lope.
  {"vtwin twin", 2, false, 45, 0.75f, {0, 1}, {1, 0.9f},
   70, 78, 3, 0.6f, 500, 220, 1100, 0.3f, 350, 0.15f, 0.7f, 0.06f, 0.4f, 1},
  // A four-stroke single: one big thump every other turn, a bright open pipe.
  {"single250 single moto motorcycle", 1, false, 0, 1.45f, {}, {},
   160, 160, 4, 0.6f, 1100, 380, 2000, 0.45f, 600, 0.25f, 0.8f, 0.05f, 0.3f, 1},
  // A two-stroke single fires every turn into an expansion chamber: the buzz.
  {"single50 scooter", 1, true, 0, 1.3f, {}, {},
   260, 260, 5, 0.6f, 1800, 600, 3000, 0.55f, 900, 0.15f, 0.6f, 0.04f, 0.05f, 1},
  // A sports bike's four: revs near twice a car's, with a roaring airbox.
  {"i4bike", 4, false, 0, 1.8f, {0, 1, 1, 0}, {1, 0.98f, 1.02f, 0.99f},
   180, 190, 3, 0.6f, 1800, 600, 2600, 0.35f, 900, 0.35f, 0.35f, 0.02f, 0.12f, 1},
  // No firing at all: the motor's poles whine with the shaft.
  {"electric", 12, true, 0, 1, {}, {},
   120, 120, 3, 0, 2500, 1800, 1800, 0, 500, 0, 0, 0, 0, 0.5f},
};
// clang-format on

bool Names(std::string_view names, std::string_view family) {
  while (!names.empty()) {
    const std::size_t space = names.find(' ');
    if (names.substr(0, space) == family) return true;
    names = space == std::string_view::npos ? std::string_view{} : names.substr(space + 1);
  }
  return false;
}

EngineTraits Family(std::string_view family) {
  const Voicing* v = &kVoicings[0];
  for (const Voicing& candidate : kVoicings)
    if (Names(candidate.names, family)) v = &candidate;
  EngineTraits s;
  s.cylinders = v->cylinders;
  s.twoStroke = v->twoStroke;
  const float cycleDegrees = v->twoStroke ? 360 : 720;
  for (int k = 0; k < v->cylinders; ++k) {
    s.fireAt[k] = (static_cast<float>(k) / v->cylinders) + (k % 2 ? v->oddFire / cycleDegrees : 0);
    s.bank[k] = v->banks[k];
    s.trim[k] = v->trims[k] > 0 ? v->trims[k] : 1;
  }
  s.rpmScale = v->rpmScale;
  s.pipeHz[0] = v->pipeHz0, s.pipeHz[1] = v->pipeHz1;
  s.pipeQ = v->pipeQ;
  s.pipeLevel = v->pipeLevel;
  s.bodyHz = v->bodyHz, s.offBodyHz = v->offBodyHz;
  s.raspHz = v->raspHz, s.rasp = v->rasp;
  s.intakeHz = v->intakeHz, s.intake = v->intake;
  s.noise = v->noise, s.jitter = v->jitter, s.burble = v->burble;
  s.gain = v->gain;
  return s;
}

// tanh's shape at a fraction of its cost; flat beyond +-3.
float SoftClip(float x) {
  x = std::clamp(x, -3.0f, 3.0f);
  return x * (27 + x * x) / (27 + 9 * x * x);
}

}  // namespace

EngineTraits EngineTraitsFor(std::string_view family, int variant) {
  EngineTraits s = Family(family);
  // Variants of one family: a little longer or shorter pipe.
  const float pipe = 1 + 0.05f * static_cast<float>(variant % 5);
  s.pipeHz[0] *= pipe;
  s.pipeHz[1] *= pipe;
  return s;
}

void EngineVoice::Biquad::LowPass(float hz, float q, float rate) {
  const float w = 2 * kPi * std::clamp(hz, 10.0f, 0.45f * rate) / rate;
  const float alpha = std::sin(w) / (2 * q), c = std::cos(w);
  const float a0 = 1 + alpha;
  b0 = (1 - c) / 2 / a0;
  b1 = (1 - c) / a0;
  b2 = b0;
  a1 = -2 * c / a0;
  a2 = (1 - alpha) / a0;
}

void EngineVoice::Biquad::BandPass(float hz, float q, float rate) {
  const float w = 2 * kPi * std::clamp(hz, 10.0f, 0.45f * rate) / rate;
  const float alpha = std::sin(w) / (2 * q), c = std::cos(w);
  const float a0 = 1 + alpha;
  b0 = alpha / a0;
  b1 = 0;
  b2 = -alpha / a0;
  a1 = -2 * c / a0;
  a2 = (1 - alpha) / a0;
}

EngineVoice::EngineVoice(const EngineTraits& traits, int rate, std::uint32_t seed)
    : traits_(traits), rate_(static_cast<float>(rate)), noise_(seed) {
  traits_.cylinders = std::clamp(traits_.cylinders, 1, EngineTraits::kMaxCylinders);
  noiseDecay_ = std::exp(-1.0f / (0.0018f * rate_));
}

void EngineVoice::Tune(float rpm, float load, float timeScale) {
  const float rev = std::clamp((rpm - kIdleRpm) / (kRedlineRpm - kIdleRpm), 0.0f, 1.0f);
  // Near idle the speed wanders a little, as a real idle does.
  const float idle = std::clamp((kIdleRpm + 300 - rpm) / 300, 0.0f, 1.0f);
  if (noise_() > 0.97f) wanderTarget_ = 0.012f * noise_();
  wander_ += (wanderTarget_ - wander_) * 0.01f;
  const float crankHz = std::max(rpm, 1.0f) * traits_.rpmScale * (1 + wander_ * idle) / 60;
  const float cycleHz = traits_.twoStroke ? crankHz : crankHz / 2;
  step_ = cycleHz * timeScale / rate_;

  // Pulses come faster with the revs; each one a little weaker, so the note grows
  // with speed without roaring away from idle.
  const float firingHz = cycleHz * static_cast<float>(traits_.cylinders);
  pulse_ = (0.3f + 0.7f * load) * std::pow(std::max(firingHz, 5.0f) / 100, -0.35f);

  const float bodyHz =
      (traits_.offBodyHz + (traits_.bodyHz - traits_.offBodyHz) * load) * (0.75f + 0.75f * rev);
  for (int b = 0; b < 2; ++b) {
    body_[b].LowPass(bodyHz * timeScale, 0.8f, rate_);
    pipe_[b].BandPass(traits_.pipeHz[b] * timeScale, traits_.pipeQ, rate_);
  }
  rasp_.BandPass(traits_.raspHz * timeScale, 1.5f, rate_);
  intake_.BandPass(traits_.intakeHz * (0.8f + 0.6f * rev) * timeScale, 1.2f, rate_);
  // An impulse through a low-pass peaks at about its corner over the sample rate:
  // scale it back so a pulse is as strong whatever the silencer lets through.
  level_ = rate_ / (2 * kPi * std::clamp(bodyHz * timeScale, 10.0f, 0.45f * rate_));
  tiltCoef_ = 1 - std::exp(-2 * kPi * 0.3f * bodyHz * timeScale / rate_);
  raspLevel_ = traits_.rasp * (0.15f + 0.85f * load) * (0.5f + 0.5f * rev);
  intakeLevel_ = traits_.intake * load * (0.3f + 0.7f * rev);
  drive_ = 0.8f + 1.2f * load;
}

void EngineVoice::Render(float* out, int n, float rpm, float load, float timeScale) {
  load = std::clamp(load, 0.0f, 1.0f);
  if (rpm_ < 0) {
    rpm_ = rpm;
    load_ = load;
    timeScale_ = timeScale;
  }
  const float rpm0 = rpm_, load0 = load_, scale0 = timeScale_;
  const float pipeLevel = traits_.pipeLevel;
  for (int start = 0; start < n; start += kBlock) {
    const int end = std::min(n, start + kBlock);
    const float t = n > 0 ? static_cast<float>(end) / static_cast<float>(n) : 1.0f;
    const float rpmNow = rpm0 + (rpm - rpm0) * t, loadNow = load0 + (load - load0) * t;
    Tune(rpmNow, loadNow, scale0 + (timeScale - scale0) * t);
    // Off the throttle above idle some pulses run lean or rich: the burble.
    const float offLoad = std::clamp(1 - loadNow / 0.3f, 0.0f, 1.0f) *
                          std::clamp((rpmNow - kIdleRpm - 300) / 600, 0.0f, 1.0f) * traits_.burble;
    for (int i = start; i < end; ++i) {
      phase_ += step_;
      // Every cylinder whose moment came within this sample fires, a share of the pulse
      // in this sample and the rest in the next, by how late in it the moment fell.
      while (step_ > 0 && phase_ >= nextAt_) {
        const float late = std::clamp(static_cast<float>((phase_ - nextAt_) / step_), 0.0f, 1.0f);
        float amp = traits_.trim[next_] * pulse_ * (1 + traits_.jitter * noise_());
        if (offLoad > 0) {
          const float r = 0.5f + 0.5f * noise_();
          amp *= std::max(0.1f, 1 + offLoad * (2.5f * r * r - 0.6f));
        }
        const int b = traits_.bank[next_] & 1;
        excitation_[b][0] += amp * late;
        excitation_[b][1] += amp * (1 - late);
        noiseEnv_[b] = std::max(noiseEnv_[b], 0.1f * amp * traits_.noise);
        if (++next_ == traits_.cylinders) {
          next_ = 0;
          phase_ -= 1;  // count each cycle from its first firing
        }
        nextAt_ = traits_.fireAt[next_] +
                  traits_.jitter * 0.15 / traits_.cylinders * static_cast<double>(noise_());
      }
      float y = 0, all = 0;
      for (int b = 0; b < 2; ++b) {
        const float x = excitation_[b][0] + noiseEnv_[b] * noise_();
        excitation_[b][0] = excitation_[b][1];
        excitation_[b][1] = 0;
        noiseEnv_[b] *= noiseDecay_;
        // Past the silencer's corner the note falls gently, as a real exhaust's does.
        const float body = body_[b](x);
        tilt_[b] += (body - tilt_[b]) * tiltCoef_;
        y += level_ * (0.3f * body + 1.4f * tilt_[b]) + pipeLevel * level_ * pipe_[b](x);
        all += x;
      }
      y += raspLevel_ * rasp_(all) * 4;
      y += intakeLevel_ * intake_(noise_() * (0.3f + 4 * (noiseEnv_[0] + noiseEnv_[1])));
      y = SoftClip(y * drive_ * 1.6f);
      // Off DC: the pulses all push one way.
      const float dc = y - dcIn_ + 0.995f * dcOut_;
      dcIn_ = y;
      dcOut_ = dc;
      out[i] = dc * traits_.gain;
    }
  }
  rpm_ = rpm;
  load_ = load;
  timeScale_ = timeScale;
}

}  // namespace desktop
