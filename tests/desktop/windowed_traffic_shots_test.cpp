// Checks the shots of tests/desktop/windowed_traffic.scenario and
// windowed_pedestrians.scenario (run by run-windowed under Xvfb, which sets
// GRAVELON_WINDOWED_SHOTS; skipped otherwise): traffic cars on the avenue ahead of the
// player at the crossing; in the chase the police car with its light bar's red and blue
// lit and the HUD's police lights on; walkers on the sidewalk ahead of the car; the
// rider on the bought chopper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "desktop/screenshot.h"

namespace {

namespace fs = std::filesystem;

using Shot = gravelon::testing::Screenshot;

Shot Load(const fs::path& file) { return gravelon::testing::LoadScreenshot(file); }

// The light bar's and the HUD's lamps: one channel lit, the others nearly dark (the
// bar's lamps, seen from ahead at 20 m, show about 115 red and 135 blue).
bool Red(int r, int g, int b) { return r > 90 && g < 30 && b < 30; }
bool Blue(int r, int g, int b) { return b > 110 && r < 30 && g < 40; }
// The HUD's blue lamp is a lighter blue.
bool HudBlue(int r, int g, int b) { return b > 200 && r < 80 && g < 120; }
// A car on the asphalt: a body far from the road's mid grey, either dark (tyres, black
// and dark paint, glass) or coloured paint; the yellow centre lines are left out.
bool NotAsphalt(int r, int g, int b) {
  const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
  const bool marking = r > 120 && g > 100 && b < 90;
  return hi < 40 || (hi - lo > 60 && !marking);
}

// Walkers' clothes: the green shirts stand out of the grey pavement and walls.
bool Shirt(int r, int g, int b) { return g > r + 25 && g > b + 25; }
// The rider's face and hands.
bool Skin(int r, int g, int b) { return r > 200 && g > 160 && b > 120 && r - b > 35; }

class WindowedTrafficShots : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("GRAVELON_WINDOWED_SHOTS");
    if (!folder) GTEST_SKIP() << "run by tests/desktop/run-windowed under Xvfb";
    crossing = Load(fs::path(folder) / "traffic-crossing.png");
    chase = Load(fs::path(folder) / "police-chase.png");
    for (const Shot* s : {&crossing, &chase}) {
      ASSERT_EQ(s->width, 1280);
      ASSERT_EQ(s->height, 720);
    }
  }
  Shot crossing, chase;
};

// The road ahead, from the crossing to the horizon, left and right of the player's own
// car (which fills the middle of the lower half).
TEST_F(WindowedTrafficShots, CarsStandOnTheRoadAtTheCrossing) {
  const int cars = crossing.Count(0, 235, 1280, 300, NotAsphalt);
  EXPECT_GT(cars, 600) << "car-coloured pixels on the road ahead";
}

TEST_F(WindowedTrafficShots, ThePoliceCarComesWithItsLightBarLit) {
  // The police car is ahead on the quay, above the player's car, at middle distance.
  const int red = chase.Count(560, 150, 680, 215, Red);
  const int blue = chase.Count(560, 150, 680, 215, Blue);
  EXPECT_GT(red, 3) << "red of the light bar";
  EXPECT_GT(blue, 3) << "blue of the light bar";
  // The HUD's police lights, top left.
  EXPECT_GT(chase.Share(52, 7, 148, 27, Red), 0.8f);
  EXPECT_GT(chase.Share(152, 7, 248, 27, HudBlue), 0.8f);
}

class WindowedPedestrianShots : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("GRAVELON_WINDOWED_SHOTS");
    if (!folder) GTEST_SKIP() << "run by tests/desktop/run-windowed under Xvfb";
    walkers = Load(fs::path(folder) / "pedestrians.png");
    rider = Load(fs::path(folder) / "wheelie.png");
    for (const Shot* s : {&walkers, &rider}) {
      ASSERT_EQ(s->width, 1280);
      ASSERT_EQ(s->height, 720);
    }
  }
  Shot walkers, rider;
};

// The car stands on the sidewalk facing down it; the walkers are ahead at its right.
TEST_F(WindowedPedestrianShots, WalkersStandOnTheSidewalkAhead) {
  EXPECT_GT(walkers.Count(1000, 30, 1200, 200, Shirt), 150);
}

// The chase camera keeps the bike and its rider in the middle of the picture.
TEST_F(WindowedPedestrianShots, TheRiderSitsOnTheChopper) {
  EXPECT_GT(rider.Count(560, 320, 760, 520, Skin), 400);
}

}  // namespace
