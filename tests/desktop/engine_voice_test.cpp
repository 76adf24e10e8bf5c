// Engine voices: the note follows the revs over the whole range, the throttle changes
// what it sounds like, and the idle holds steady.
#include "desktop/audio/engine_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/sound_measures.h"

namespace {

namespace measure = gravelon::testing::sound;
constexpr int kRate = 44100;

// `seconds` of an engine held at `rpm` and `load`, after a quarter second to settle.
std::vector<float> Steady(const char* family, float rpm, float load, float seconds = 0.5f) {
  desktop::EngineVoice voice(desktop::EngineTraitsFor(family, 0), kRate, 5);
  std::vector<float> s(static_cast<std::size_t>(seconds * kRate));
  std::vector<float> warm(kRate / 4);
  voice.Render(warm.data(), static_cast<int>(warm.size()), rpm, load);
  voice.Render(s.data(), static_cast<int>(s.size()), rpm, load);
  return s;
}

float RmsDb(const std::vector<float>& mono) {
  double sum = 0;
  for (float x : mono) sum += static_cast<double>(x) * x;
  return static_cast<float>(10 * std::log10(sum / static_cast<double>(mono.size()) + 1e-20));
}

// Where the sound's power sits, in Hz: the mean frequency of its differences against
// its own level, enough to tell bright from dull.
float Brightness(const std::vector<float>& mono) {
  double d = 0, x = 0;
  for (std::size_t i = 1; i < mono.size(); ++i) {
    d += static_cast<double>(mono[i] - mono[i - 1]) * (mono[i] - mono[i - 1]);
    x += static_cast<double>(mono[i]) * mono[i];
  }
  return static_cast<float>(std::sqrt(d / x) * kRate / (2 * 3.14159265));
}

TEST(EngineVoices, ThePitchFollowsTheRevsFromIdleToTheLimiter) {
  // Cars and motorcycles whose cylinders fire evenly, so one note is the firing rate.
  for (const char* family : {"i4", "i6", "v8", "v12", "diesel", "i4bike", "single50"}) {
    const float idle = measure::Fundamental(Steady(family, 800, 0), kRate);
    const float top = measure::Fundamental(Steady(family, 6400, 1), kRate);
    ASSERT_GT(idle, 0) << family;
    EXPECT_NEAR(top / idle, 8, 0.4f) << family << ": " << idle << " Hz to " << top << " Hz";
  }
  // The same revs on a sports bike's four sound higher than on a car's: it spins faster.
  EXPECT_GT(measure::Fundamental(Steady("i4bike", 3000, 1), kRate),
            1.5f * measure::Fundamental(Steady("i4", 3000, 1), kRate));
}

TEST(EngineVoices, OnTheThrottleTheNoteIsLouderAndBrighterThanOffIt) {
  for (const char* family : {"i4", "v8", "single250", "vtwin", "flat6"}) {
    const auto on = Steady(family, 4000, 1), off = Steady(family, 4000, 0);
    EXPECT_GT(RmsDb(on) - RmsDb(off), 8) << family;
    EXPECT_GT(Brightness(on), 1.2f * Brightness(off)) << family;
    for (float x : on) ASSERT_LE(std::abs(x), 1.0f) << family;
  }
}

TEST(EngineVoices, AnIdleHoldsItsLevelAndItsNote) {
  const auto idle = Steady("i4", 800, 0, 2);
  const std::size_t window = kRate / 5;
  std::vector<float> levels, notes;
  for (std::size_t at = 0; at + window <= idle.size(); at += window) {
    const std::vector<float> part(idle.begin() + static_cast<long>(at),
                                  idle.begin() + static_cast<long>(at + window));
    levels.push_back(RmsDb(part));
    notes.push_back(measure::Fundamental(part, kRate));
  }
  const auto [quiet, loud] = std::minmax_element(levels.begin(), levels.end());
  EXPECT_LT(*loud - *quiet, 2) << "the idle surges";
  for (float hz : notes) EXPECT_NEAR(hz, 800 / 30.0f, 1) << "an inline four idles at 800 rpm";
}

}  // namespace
