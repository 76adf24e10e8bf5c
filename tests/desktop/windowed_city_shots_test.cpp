// Checks the city screenshots of tests/desktop/windowed_city.scenario (run by
// run-windowed under Xvfb, which sets GRAVELON_WINDOWED_SHOTS; skipped otherwise): each
// weather looks as it should, and the HUD and the pause menu are drawn where their
// widgets are.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "desktop/game_scene_layout.h"
#include "desktop/screenshot.h"
#include "engine/ui/layout.h"

namespace {

namespace fs = std::filesystem;

struct Mean {
  float r = 0, g = 0, b = 0;
  float luminance() const { return 0.3f * r + 0.59f * g + 0.11f * b; }
};

struct Shot : gravelon::testing::Screenshot {
  // Mean colour of a rectangle, screen pixels with y up.
  Mean Average(const engine::UiRect& r) const {
    Mean m;
    int n = 0;
    for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
      for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x, ++n) {
        const unsigned char* p = At(x, y);
        m.r += p[0], m.g += p[1], m.b += p[2];
      }
    if (n) m.r /= n, m.g /= n, m.b /= n;
    return m;
  }
  // Share of the rectangle's pixels that differ from a neighbour by more than `step`:
  // the sharp edges, which a blur spreads into gentle slopes.
  float Edges(const engine::UiRect& r, float step) const {
    auto lum = [&](int x, int y) {
      const unsigned char* p = At(x, y);
      return 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2];
    };
    int hits = 0, n = 0;
    for (int y = static_cast<int>(r.min.y); y + 1 < static_cast<int>(r.max.y); ++y)
      for (int x = static_cast<int>(r.min.x); x + 1 < static_cast<int>(r.max.x); ++x, ++n)
        hits += std::abs(lum(x + 1, y) - lum(x, y)) > step ||
                std::abs(lum(x, y + 1) - lum(x, y)) > step;
    return n ? static_cast<float>(hits) / n : 0;
  }
  // Share of the rectangle's pixels brighter than `luminance`.
  float Bright(const engine::UiRect& r, float luminance) const {
    int hits = 0, n = 0;
    for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
      for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x, ++n) {
        const unsigned char* p = At(x, y);
        hits += 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2] > luminance;
      }
    return n ? static_cast<float>(hits) / n : 0;
  }
};

Shot Load(const fs::path& file) { return {gravelon::testing::LoadScreenshot(file)}; }

// Regions of the 1280 x 720 view down the avenue (y up): the sky between the towers and
// the road to the left of the car.
constexpr engine::UiRect kSky{{610, 520}, {670, 600}};
constexpr engine::UiRect kRoad{{120, 150}, {420, 300}};
constexpr engine::UiRect kFrame{{0, 0}, {1280, 720}};
// At night: the road just beyond the car's bonnet, inside its headlights' beams, and the
// same band of road off to the left, outside them.
constexpr engine::UiRect kBeams{{580, 395}, {700, 418}};
constexpr engine::UiRect kBesideBeams{{300, 395}, {420, 418}};
// The car and the centre lines behind it, below the pause menu's panels.
constexpr engine::UiRect kCarAndLines{{250, 160}, {760, 370}};
constexpr engine::UiRect kUpperHalf{{0, 360}, {1280, 720}};

class WindowedCityShots : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("GRAVELON_WINDOWED_SHOTS");
    if (!folder) GTEST_SKIP() << "run by tests/desktop/run-windowed under Xvfb";
    dir = folder;
    layout.emplace(dir / "layout-data");
    for (const char* name : {"day", "evening", "night", "rain", "snow"}) {
      shots[name] = Load(dir / (std::string("city-") + name + ".png"));
      ASSERT_EQ(shots[name].width, 1280) << name;
      ASSERT_EQ(shots[name].height, 720) << name;
    }
    pause = Load(dir / "pause.png");
    ASSERT_EQ(pause.width, 1280);
  }
  // Widget rectangles from the game scene's own layout.
  engine::UiRect RectOf(const char* path) {
    engine::Entity* o = layout->Find(path);
    return o ? gravelon::testing::GameSceneLayout::RectOf(*o) : engine::UiRect{};
  }
  fs::path dir;
  std::map<std::string, Shot> shots;
  Shot pause;
  std::optional<gravelon::testing::GameSceneLayout> layout;
};

TEST_F(WindowedCityShots, EachWeatherHasItsOwnSkyLightAndGround) {
  const Mean day = shots["day"].Average(kSky), evening = shots["evening"].Average(kSky);
  const Mean rain = shots["rain"].Average(kSky), snow = shots["snow"].Average(kSky);
  EXPECT_GT(day.b, day.r + 40) << "a blue day sky";
  EXPECT_GT(evening.r, evening.b + 40) << "a warm evening sky";
  EXPECT_LT(std::abs(rain.r - rain.b), 30) << "a grey rain sky";
  EXPECT_GT(snow.luminance(), day.luminance()) << "a pale snow sky";
  EXPECT_LT(shots["night"].Average(kFrame).luminance(), 60) << "a dark night";
  EXPECT_GT(shots["night"].Bright(kUpperHalf, 120), 0.01f) << "lit windows and lamps at night";
  EXPECT_GT(shots["snow"].Average(kRoad).luminance(), 170) << "snow lies white on the road";
  EXPECT_LT(shots["day"].Average(kRoad).luminance(), 120) << "dark asphalt by day";
  EXPECT_LT(shots["rain"].Average(kRoad).luminance(), shots["day"].Average(kRoad).luminance())
      << "a wet road is darker";
}

TEST_F(WindowedCityShots, HeadlightBeamsLightTheRoadAheadAtNight) {
  const Shot& night = shots["night"];
  const float beams = night.Average(kBeams).luminance();
  const float beside = night.Average(kBesideBeams).luminance();
  EXPECT_GT(beams, beside + 15) << "beams " << beams << ", beside " << beside;
}

TEST_F(WindowedCityShots, TheHudShowsScoreSpeedAndTheMinimap) {
  const Shot& day = shots["day"];
  EXPECT_GT(day.Bright(RectOf("Canvas/HUD/MainScore/Score"), 200), 0.01f) << "the score's digits";
  EXPECT_GT(day.Bright(RectOf("Canvas/HUD/Dashboard/Speed"), 200), 0.05f) << "the speed's digits";
  const Mean dial = day.Average(RectOf("Canvas/HUD/Dashboard"));
  EXPECT_LT(dial.luminance(), 90) << "the dashboard's dark panel";
  EXPECT_GT(day.Bright(RectOf("Canvas/HUD/Minimap/Map"), 170), 0.05f) << "roads on the minimap";
}

TEST_F(WindowedCityShots, ThePauseMenuShowsItsTitleButtonsAndSliders) {
  EXPECT_GT(pause.Bright(RectOf("Canvas/Pause/Title"), 200), 0.05f) << "PAUSED";
  for (const char* button :
       {"Canvas/Pause/Resume", "Canvas/Pause/Restart", "Canvas/Pause/Garage"}) {
    const Mean m = pause.Average(RectOf(button));
    EXPECT_LT(m.luminance(), 110) << button << " dark face";
    EXPECT_GT(pause.Bright(RectOf(button), 200), 0.02f) << button << " label";
  }
  // The vehicle slider's orange fill.
  const Mean fill = pause.Average(RectOf("Canvas/Pause/Settings/VehicleVolume"));
  EXPECT_GT(fill.r, fill.b + 60);
  // The world behind is dimmed: darker than the same view unpaused.
  EXPECT_LT(pause.Average(kRoad).luminance(), shots["snow"].Average(kRoad).luminance());
  // And blurred: the edges of the car and the lane markings are gone.
  // (Dimmed by half, the paused picture's sharp edges would still be steps of 24 levels.)
  const float paused = pause.Edges(kCarAndLines, 24),
              driving = shots["snow"].Edges(kCarAndLines, 24);
  EXPECT_GT(driving, 0.01f) << "the car's and the lines' edges while driving";
  EXPECT_LT(paused, driving * 0.25f) << "paused " << paused << ", driving " << driving;
}

}  // namespace
