#ifdef GRAVELON_DESKTOP_CORE
// The desktop's mix: the master limiter and the beds ducking under the driving.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "desktop/audio/limiter.h"
#include "desktop/audio/mixer.h"
#include "engine/audio/audio.h"
#include "support/sound_measures.h"

namespace {

namespace measure = gravelon::testing::sound;
constexpr int kRate = 44100;

std::vector<float> Sine(float amplitude, float hz, float seconds, int channels = 2) {
  const auto frames = static_cast<std::size_t>(seconds * kRate);
  std::vector<float> s(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      s[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
          amplitude * std::sin(2 * 3.14159265f * hz * static_cast<float>(i) / kRate);
  return s;
}

TEST(MasterLimiter, LeavesQuietSoundAloneAndHoldsEveryLoudSampleUnderMinusOneDb) {
  struct Case {
    const char* what;
    float amplitude;
    bool touched;
  };
  const Case cases[] = {{"quiet", 0.5f, false},
                        {"at the ceiling", 0.89f, false},
                        {"twice full scale", 2, true},
                        {"far over", 12, true}};
  for (const Case& c : cases) {
    desktop::Limiter limiter(kRate);
    const std::vector<float> in = Sine(c.amplitude, 220, 0.5f);
    std::vector<float> out = in;
    limiter.Process(out.data(), static_cast<int>(out.size() / 2));
    EXPECT_LE(measure::Peak(out, 0, out.size() / 2), limiter.ceiling()) << c.what;
    if (!c.touched) {
      // Only late by its look-ahead.
      float diff = 0;
      for (std::size_t i = 2 * 63; i < out.size(); ++i)
        diff = std::max(diff, std::abs(out[i] - in[i - 2 * 63]));
      EXPECT_LT(diff, 1e-5f) << c.what;
    } else {
      // Held down to the ceiling, not squashed far below it.
      EXPECT_GT(measure::Peak(out, kRate / 4, kRate / 2), 0.8f * limiter.ceiling()) << c.what;
    }
  }
  // A lone spike out of silence is caught as well, and the gain comes back after it.
  desktop::Limiter limiter(kRate);
  std::vector<float> spike(2 * kRate, 0.0f);
  spike[2 * 1000] = spike[2 * 1000 + 1] = 5;
  limiter.Process(spike.data(), kRate);
  EXPECT_LE(measure::Peak(spike, 0, kRate), limiter.ceiling());
  EXPECT_GT(limiter.gain(), 0.95f);
}

std::shared_ptr<const desktop::SoundBuffer> Mono(float amplitude, float hz) {
  return std::make_shared<desktop::SoundBuffer>(
      desktop::SoundBuffer{Sine(amplitude, hz, 1, 1), kRate});
}

desktop::VoiceTarget Loop(std::uint64_t id, std::shared_ptr<const desktop::SoundBuffer> sound,
                          desktop::Bus bus) {
  desktop::VoiceTarget v;
  v.id = id;
  v.sound = std::move(sound);
  v.loop = true;
  v.bus = bus;
  return v;
}

TEST(Mixing, TheBedsDuckUnderLoudDrivingAndComeBackAfterIt) {
  desktop::Mixer mixer(kRate);
  const auto music = Loop(1, Mono(0.1f, 110), desktop::Bus::Bed);
  const auto engine = Loop(2, Mono(0.3f, 97), desktop::Bus::Drive);
  // Renders `seconds` in device-sized blocks and returns them.
  auto play = [&](float seconds) {
    std::vector<float> all, block(2 * 1024);
    for (int i = 0; i < static_cast<int>(seconds * kRate / 1024); ++i) {
      mixer.Render(block.data(), 1024);
      all.insert(all.end(), block.begin(), block.end());
    }
    return all;
  };
  mixer.Submit({music});
  play(1);
  const std::vector<float> alone = play(1);
  EXPECT_GT(mixer.duckDecibels(), -0.1f);

  mixer.Submit({music, engine});
  play(1);
  EXPECT_LT(mixer.duckDecibels(), -4.0f) << "the music stays up under the engine";
  EXPECT_GE(mixer.duckDecibels(), -8.01f) << "ducked out of hearing";

  mixer.Submit({music});
  play(3);
  const std::vector<float> after = play(1);
  EXPECT_NEAR(measure::RmsDb(after, 0, after.size() / 2),
              measure::RmsDb(alone, 0, alone.size() / 2), 0.5f)
      << "the music did not come back";

  // Sounds that are neither driving nor beds change nothing.
  mixer.Submit({music, Loop(3, Mono(0.3f, 440), desktop::Bus::Other)});
  play(1);
  EXPECT_GT(mixer.duckDecibels(), -0.1f);
}

}  // namespace
#endif  // GRAVELON_DESKTOP_CORE
