// Checks the shots of tests/desktop/windowed_shadows.scenario (run by run-windowed under
// Xvfb, which sets GRAVELON_WINDOWED_SHOTS; skipped otherwise): at Medium the sun's shadow
// map lays the car's shadow on the road beside it; at Low there is no shadow map, and the
// soft blob under the car is all its shadow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "desktop/screenshot.h"

namespace {

namespace fs = std::filesystem;

struct Shot : gravelon::testing::Screenshot {
  // Mean luminance of columns x0..x1, rows y0..y1 counted from the top.
  float Luminance(int x0, int y0, int x1, int y1) const {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++n) {
        const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        sum += 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
      }
    return n ? static_cast<float>(sum / n) : 0;
  }
};

// Where the car stands in a shot: the box round its tail lights (rows from the top). The
// chase camera settles a little differently in each run, so the road about the car is
// measured from them.
struct Tail {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  bool found() const { return x1 > x0 && y1 >= y0; }
};
Tail TailOf(const Shot& s) {
  Tail t;
  for (int y = 360; y < 640; ++y)
    for (int x = 340; x < 940; ++x) {
      const unsigned char* p = &s.rgb[(static_cast<std::size_t>(y) * s.width + x) * 3];
      if (p[0] > 120 && p[1] < 60 && p[2] < 60) {
        t.x0 = std::min(t.x0, x), t.x1 = std::max(t.x1, x);
        t.y0 = std::min(t.y0, y), t.y1 = std::max(t.y1, y);
      }
    }
  return t;
}

// The car faces east with the sun ahead on its right: its shadow falls to its left, which
// the camera behind sees left of the tail.
struct Road {
  float beside, under, open;
};
Road RoadAbout(const Shot& s, const Tail& t) {
  Road r;
  r.beside = s.Luminance(t.x0 - 100, t.y0, t.x0 - 40, t.y0 + 60);
  // Below the bumper, clear of the exhaust.
  r.under = s.Luminance(t.x0 + 40, t.y1 + 65, t.x1 - 40, t.y1 + 85);
  // The same rows of sunlit road to the left, right of the minimap.
  r.open = s.Luminance(220, t.y0, 380, t.y0 + 60);
  return r;
}

class WindowedShadowShots : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("GRAVELON_WINDOWED_SHOTS");
    if (!folder) GTEST_SKIP() << "run by tests/desktop/run-windowed under Xvfb";
    for (Shot* s : {&medium, &low}) {
      const char* name = s == &medium ? "shadow-medium.png" : "shadow-low.png";
      static_cast<gravelon::testing::Screenshot&>(*s) =
          gravelon::testing::LoadScreenshot(fs::path(folder) / name);
      ASSERT_EQ(s->width, 1280) << name;
      ASSERT_EQ(s->height, 720) << name;
    }
  }
  Shot medium, low;
};

TEST_F(WindowedShadowShots, AtMediumTheCarsShadowDarkensTheRoadBesideIt) {
  const Tail tail = TailOf(medium);
  ASSERT_TRUE(tail.found()) << "the car's tail lights";
  const Road road = RoadAbout(medium, tail);
  EXPECT_LT(road.beside, road.open * 0.75f) << "beside " << road.beside << ", open " << road.open;
  EXPECT_LT(road.under, road.open * 0.6f) << "under " << road.under << ", open " << road.open;
}

TEST_F(WindowedShadowShots, AtLowTheBlobUnderTheCarIsItsOnlyShadow) {
  const Tail tail = TailOf(low);
  ASSERT_TRUE(tail.found()) << "the car's tail lights";
  const Road road = RoadAbout(low, tail);
  EXPECT_LT(road.under, road.open * 0.75f) << "under " << road.under << ", open " << road.open;
  EXPECT_NEAR(road.beside, road.open, road.open * 0.06f) << "no shadow beside the blob";
}

}  // namespace
