// The desktop's mix: the master limiter, the beds ducking under the driving, and 3D
// sounds placed around the listener (side, distance, Doppler).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "desktop/audio/limiter.h"
#include "desktop/audio/mixer.h"
#include "desktop/audio/spatial.h"
#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "support/sound_measures.h"

namespace {

namespace measure = gravelon::testing::sound;
// Tones, limiter and mixer share this rate, so kRate frames are one second of sound throughout.
constexpr int kRate = 44100;

// Samples are interleaved, with the same value in each channel of a frame. Half a second of stereo
// is 22050 frames but 44100 floats, which is why callers halve size() wherever a frame count is
// wanted.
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
  // Minus one decibel is an amplitude of about 0.891, so 0.89 sits just under the ceiling and must
  // pass unchanged.
  const Case cases[] = {{"quiet", 0.5f, false},
                        {"at the ceiling", 0.89f, false},
                        {"twice full scale", 2, true},
                        {"far over", 12, true}};
  for (const Case& c : cases) {
    // A new limiter for each case, so that gain reduction left from a louder tone cannot colour
    // the next one.
    desktop::Limiter limiter(kRate);
    const std::vector<float> in = Sine(c.amplitude, 220, 0.5f);
    // Process works in place, so the input is kept apart for the comparison.
    std::vector<float> out = in;
    limiter.Process(out.data(), static_cast<int>(out.size() / 2));
    EXPECT_LE(measure::Peak(out, 0, out.size() / 2), limiter.ceiling()) << c.what;
    if (!c.touched) {
      // Only late by its look-ahead.
      float diff = 0;
      // The look-ahead is 63 frames, or 126 interleaved samples. Starting there keeps the index
      // into the input from going below zero, and the even offset compares left with left and
      // right with right.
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
  // Frame 1000, both channels. To hold a peak of 5 under the ceiling the gain must fall to about
  // 0.18, and the remaining 43100 frames, almost a second, are its time to recover.
  spike[2 * 1000] = spike[2 * 1000 + 1] = 5;
  limiter.Process(spike.data(), kRate);
  EXPECT_LE(measure::Peak(spike, 0, kRate), limiter.ceiling());
  EXPECT_GT(limiter.gain(), 0.95f);
}

// One second holds a whole number of cycles for the whole-number frequencies used here, so the
// tone joins up with itself when looped.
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

// One mixer runs through the whole test, so each stage starts from the duck the previous one left.
// The order is music alone, music with engine, music alone again, then music with a sound on a
// third bus.
TEST(Mixing, TheBedsDuckUnderLoudDrivingAndComeBackAfterIt) {
  desktop::Mixer mixer(kRate);
  const auto music = Loop(1, Mono(0.1f, 110), desktop::Bus::Bed);
  const auto engine = Loop(2, Mono(0.3f, 97), desktop::Bus::Drive);
  // Renders `seconds` in device-sized blocks and returns them.
  auto play = [&](float seconds) {
    std::vector<float> all, block(2 * 1024);
    // Only whole blocks are rendered: one second gives 43 blocks of 1024, or 44032 frames,
    // slightly less than asked.
    for (int i = 0; i < static_cast<int>(seconds * kRate / 1024); ++i) {
      mixer.Render(block.data(), 1024);
      all.insert(all.end(), block.begin(), block.end());
    }
    return all;
  };
  // Submit hands over the full set of voices that should sound, so the engine is stopped later by
  // submitting a list without it.
  mixer.Submit({music});
  // This first second is thrown away, so the reference recording below holds the settled level and
  // not the start.
  play(1);
  const std::vector<float> alone = play(1);
  EXPECT_GT(mixer.duckDecibels(), -0.1f);

  mixer.Submit({music, engine});
  play(1);
  // The two bounds allow a music gain between about 0.63 and 0.40.
  EXPECT_LT(mixer.duckDecibels(), -4.0f) << "the music stays up under the engine";
  EXPECT_GE(mixer.duckDecibels(), -8.01f) << "ducked out of hearing";

  mixer.Submit({music});
  // Three seconds are left for the duck to release before a stretch as long as the reference is
  // measured.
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

TEST(Placement, ASoundIsHeardFromItsSideFallsOffWithDistanceAndBendsWithMotion) {
  desktop::ListenerFrame listener;  // at the origin, looking along +Z, right +X
  struct Case {
    const char* what;
    glm::vec3 at, velocity;
    float pan, gain, doppler;  // expected; pan and doppler within 0.02
  };
  const float c = desktop::kSpeedOfSound;
  // Gain is 1 up to minDistance, then minDistance over distance: 10 / 20 gives 0.5 and 10 / 50
  // gives 0.2; past maxDistance it is 0. Only speed along the line to the listener bends the
  // pitch, so the source passing across keeps a factor of 1 though it moves as fast as the others.
  const Case cases[] = {
      {"ahead", {0, 0, 5}, {}, 0, 1, 1},
      {"behind", {0, 0, -5}, {}, 0, 1, 1},
      {"right", {5, 0, 0}, {}, 0.7f, 1, 1},
      {"left", {-5, 0, 0}, {}, -0.7f, 1, 1},
      {"twice minDistance away", {0, 0, 20}, {}, 0, 0.5f, 1},
      {"past maxDistance", {0, 0, 600}, {}, 0, 0, 1},
      {"coming at 30 m/s", {0, 0, 50}, {0, 0, -30}, 0, 0.2f, c / (c - 30)},
      {"going away at 30 m/s", {0, 0, 50}, {0, 0, 30}, 0, 0.2f, c / (c + 30)},
      {"passing across", {0, 0, 50}, {30, 0, 0}, 0, 0.2f, 1},
  };
  for (const Case& k : cases) {
    desktop::SourceFrame source;
    source.position = k.at;
    source.velocity = k.velocity;
    source.minDistance = 10;
    source.maxDistance = 500;
    const desktop::Placement p = desktop::Place(listener, source);
    EXPECT_NEAR(p.pan, k.pan, 0.02f) << k.what;
    EXPECT_NEAR(p.gain, k.gain, 0.01f) << k.what;
    EXPECT_NEAR(p.doppler, k.doppler, 0.02f * k.doppler) << k.what;
  }
  // The listener's own motion counts the other way round.
  listener.velocity = {0, 0, 30};
  desktop::SourceFrame ahead;
  ahead.position = {0, 0, 50};
  EXPECT_NEAR(desktop::Place(listener, ahead).doppler, (c + 30) / c, 0.01f);
  // A 2D sound is everywhere alike.
  ahead.spatialBlend = 0;
  // The listener still moves at 30 m/s here, so a factor of exactly 1 shows that a blend of 0
  // ignores motion as well as place.
  const desktop::Placement flat = desktop::Place(listener, ahead);
  EXPECT_EQ(flat.pan, 0);
  EXPECT_EQ(flat.gain, 1);
  EXPECT_EQ(flat.doppler, 1);
  // Equal power wherever it is panned, a 2D sound's in the middle.
  for (float pan : {-1.0f, -0.4f, 0.0f, 0.7f}) {
    float l = 0, r = 0;
    desktop::PanGains(pan, l, r);
    // A sum of 2 means that equal gains in the middle are 1 each, so a centred sound keeps its
    // level.
    EXPECT_NEAR(l * l + r * r, 2, 1e-4f) << pan;
  }
}

TEST(Placement, ASourceDrivingPastTheListenerIsHeardHigherComingThanGoingAndCrossesOver) {
  // The mixer's state is static and outlives an Engine, so it is reset before this one is made.
  engine::AudioMixer::ResetAll();
  engine::Engine engine;
  engine::Entity* car = nullptr;
  engine::Scenes::Register(0, "Street", [&](engine::Scene& s) {
    s.CreateRoot("Listener").Add<engine::AudioListener>();
    car = &s.CreateRoot("Car");
    auto& source = car->Add<engine::AudioSource>();
    source.clip = std::make_shared<engine::AudioClip>("Hum", 1.0f, "horn:1");
    source.loop = true;
    source.spatialBlend = 1;
    source.minDistance = 10;
  });
  engine.Boot();
  desktop::SoundBank bank;
  // Kept across the frames because no velocity is set anywhere in this test: the Doppler has to
  // come from how far the car moved between frames.
  desktop::AudioScene scene;
  // Along x at 25 m/s, 5 m in front of the listener, from the left to the right.
  struct Heard {
    float doppler, pan;
  };
  std::vector<Heard> heard;
  for (int frame = 0; frame <= 80; ++frame) {
    // The car moves 1.25 m a frame, so x is -25 at frame 20, 0 at frame 40 and 25 at frame 60, the
    // three moments checked below. The tick must be the same 1/20 s for this to be 25 m/s.
    car->transform().set_position({-50 + 25 * frame / 20.0f, 0, 5});
    engine.Tick(1 / 20.0f);
    const auto targets = scene.Collect(bank);
    // Stops the test here, since the next line reads the first target.
    ASSERT_EQ(targets.size(), 1u);
    heard.push_back({targets[0].doppler, targets[0].pan});
  }
  // At 25 m to the side and 5 m ahead, about 24.5 of the 25 m/s still points at the listener.
  EXPECT_GT(heard[20].doppler, 1.05f) << "coming";
  EXPECT_LT(heard[20].pan, -0.5f) << "from the left";
  EXPECT_NEAR(heard[40].doppler, 1, 0.02f) << "passing";
  EXPECT_LT(heard[60].doppler, 0.95f) << "going";
  EXPECT_GT(heard[60].pan, 0.5f) << "to the right";
}

}  // namespace
