// Checks the shots of tests/desktop/windowed_effects.scenario (run by run-windowed under
// Xvfb, which sets GRAVELON_WINDOWED_SHOTS; skipped otherwise): the exhaust flame shows
// behind the car while nitrous burns, and tyre smoke rises around it in a handbrake
// turn, each against the same chase view without the effect.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "desktop/screenshot.h"

namespace {

namespace fs = std::filesystem;

using Shot = gravelon::testing::Screenshot;

Shot Load(const fs::path& file) { return gravelon::testing::LoadScreenshot(file); }

// Flame: hot orange to white-yellow, brighter in red than blue by far (the brake lights
// are red with no green; the asphalt and the car's paint are grey).
bool Flame(int r, int g, int b) { return r > 200 && g > 70 && r - b > 70; }
// Smoke: a light, colourless grey over the dark road.
bool Smoke(int r, int g, int b) {
  const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
  return hi - lo < 30 && hi > 95 && hi < 235;
}

class WindowedEffectsShots : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("GRAVELON_WINDOWED_SHOTS");
    if (!folder) GTEST_SKIP() << "run by tests/desktop/run-windowed under Xvfb";
    for (const char* name : {"drive", "flame", "smoke"}) {
      Shot& s = name[0] == 'd' ? drive : name[0] == 'f' ? flame : smoke;
      s = Load(fs::path(folder) / (std::string(name) + ".png"));
      ASSERT_EQ(s.width, 1280) << name;
      ASSERT_EQ(s.height, 720) << name;
    }
  }
  Shot drive, flame, smoke;
};

// The chase camera keeps the car's tail at the middle of the lower half; the exhaust is
// at its right.
TEST_F(WindowedEffectsShots, NitrousLightsAFlameAtTheExhaust) {
  const float with = flame.Share(600, 480, 800, 620, Flame);
  const float without = drive.Share(600, 480, 800, 620, Flame);
  EXPECT_GT(with, 0.03f);
  EXPECT_LT(without, 0.002f);
}

TEST_F(WindowedEffectsShots, TheHandbrakeTurnSmokesAroundTheRearWheels) {
  // About the rear wheels and above them, where the puffs swell.
  const float with = smoke.Share(400, 420, 860, 600, Smoke);
  const float without = drive.Share(400, 420, 860, 600, Smoke);
  EXPECT_GT(with, without + 0.1f);
}

}  // namespace
