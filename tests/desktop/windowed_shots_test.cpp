// Checks the screenshots the windowed scenario took (tests/desktop/run-windowed sets
// GRAVELON_WINDOWED_SHOTS to their folder; without it these tests are skipped).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

#include "desktop/screenshot.h"
#include "engine/object_path.h"
#include "engine/ui/layout.h"
#include "support/game_session.h"

namespace {

namespace fs = std::filesystem;

using Shot = gravelon::testing::Screenshot;

Shot Load(const fs::path& file) { return {gravelon::testing::LoadScreenshot(file)}; }

// The share of pixels in a rectangle (screen pixels, y up) within `tolerance` of a colour.
float Share(const Shot& s, const engine::UiRect& r, const unsigned char (&color)[3],
            int tolerance) {
  int hits = 0, total = 0;
  for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
    for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x) {
      const unsigned char* p = s.At(x, y);
      ++total;
      if (std::abs(p[0] - color[0]) <= tolerance && std::abs(p[1] - color[1]) <= tolerance &&
          std::abs(p[2] - color[2]) <= tolerance)
        ++hits;
    }
  return total ? static_cast<float>(hits) / total : 0;
}

class WindowedShots : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("GRAVELON_WINDOWED_SHOTS");
    if (!folder) GTEST_SKIP() << "run by tests/desktop/run-windowed under Xvfb";
    dir = folder;
    boot = Load(dir / "boot.png");
    garage = Load(dir / "garage.png");
    ASSERT_EQ(boot.width, 1280);
    ASSERT_EQ(boot.height, 720);
    ASSERT_EQ(garage.width, 1280);
    ASSERT_EQ(garage.height, 720);
    // Where the widgets are, from the same layout the window used.
    session = std::make_unique<gravelon::testing::GameSession>(dir / "layout-data", 1);
  }
  engine::UiRect RectOf(const char* path) {
    auto* o = engine::FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? engine::ScreenRectOf(*o, {1280, 720}).value_or(engine::UiRect{}) : engine::UiRect{};
  }
  fs::path dir;
  Shot boot, garage;
  std::unique_ptr<gravelon::testing::GameSession> session;
};

constexpr unsigned char kAccent[3] = {245, 158, 20};  // the start button, (0.96, 0.62, 0.08)
constexpr unsigned char kText[3] = {242, 242, 247};   // the UI's text colour

TEST_F(WindowedShots, TheBootSceneShowsItsStartButtonAndTitleThenTheGarageFollows) {
  // Not blank: many colours (anti-aliased text over the backdrop).
  std::set<int> colours;
  for (std::size_t i = 0; i < boot.rgb.size(); i += 3)
    colours.insert(boot.rgb[i] << 16 | boot.rgb[i + 1] << 8 | boot.rgb[i + 2]);
  EXPECT_GT(colours.size(), 20u);

  const engine::UiRect button = RectOf("Canvas/StartButton");
  EXPECT_FLOAT_EQ(button.size().x, 320);
  // The orange face, with the label's letters taking some of it.
  EXPECT_GT(Share(boot, button, kAccent, 10), 0.6f);
  EXPECT_GT(Share(boot, button, kText, 40), 0.03f);
  const engine::UiRect title = RectOf("Canvas/Title");
  EXPECT_GT(Share(boot, title, kText, 40), 0.05f);
  EXPECT_LT(Share(boot, title, kAccent, 10), 0.01f);

  // The garage: the start button is gone from its place, and the top of the screen
  // carries light text (its title or menu) over a darker ground.
  EXPECT_LT(Share(garage, button, kAccent, 10), 0.01f);
  int light = 0, dark = 0;
  for (int y = 620; y < 710; ++y)
    for (int x = 0; x < 1280; ++x) {
      const unsigned char* p = garage.At(x, y);
      const int luminance = (p[0] * 3 + p[1] * 6 + p[2]) / 10;
      light += luminance > 150;
      dark += luminance < 90;
    }
  EXPECT_GT(light, 1000);
  EXPECT_GT(dark, light);
  double difference = 0;
  for (std::size_t i = 0; i < boot.rgb.size(); ++i)
    difference += std::abs(boot.rgb[i] - garage.rgb[i]);
  EXPECT_GT(difference / boot.rgb.size(), 10.0);
}

// The 3D view beside the customize panel's pages, in screen pixels with y up.
constexpr engine::UiRect kVehicleView{{20, 100}, {780, 560}};

float RedShare(const Shot& s, const engine::UiRect& r) {
  int red = 0, total = 0;
  for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
    for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x, ++total) {
      const unsigned char* p = s.At(x, y);
      red += p[0] > 120 && p[1] < 70 && p[2] < 70;
    }
  return total ? static_cast<float>(red) / total : 0;
}

double MeanDifference(const Shot& a, const Shot& b, const engine::UiRect& r) {
  double sum = 0;
  int n = 0;
  for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
    for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x, ++n)
      for (int c = 0; c < 3; ++c) sum += std::abs(a.At(x, y)[c] - b.At(x, y)[c]);
  return n ? sum / (n * 3.0) : 0;
}

TEST_F(WindowedShots, TheCustomizedVehicleShowsItsNewPaintAndWheels) {
  const Shot shop = Load(dir / "shop.png"), before = Load(dir / "paint-before.png"),
             red = Load(dir / "paint-red.png"), wheelsBefore = Load(dir / "wheels-before.png"),
             wheelsAfter = Load(dir / "wheels-after.png");
  for (const Shot* s : {&shop, &before, &red, &wheelsBefore, &wheelsAfter}) {
    ASSERT_EQ(s->width, 1280);
    ASSERT_EQ(s->height, 720);
  }
  EXPECT_GT(MeanDifference(shop, garage, {{0, 0}, {1280, 720}}),
            2.0);  // another panel, another view
  // The white body turned red where the vehicle stands, and only the paint changed.
  EXPECT_LT(RedShare(before, kVehicleView), 0.02f);
  EXPECT_GT(RedShare(red, kVehicleView), 0.06f);
  EXPECT_LT(MeanDifference(before, red, {{0, 650}, {1280, 720}}), 0.5);  // the top bar stays
  // The new wheels change the vehicle's picture.
  EXPECT_GT(MeanDifference(wheelsBefore, wheelsAfter, kVehicleView), 0.1);
}

TEST_F(WindowedShots, ColourEffectsGradeTheSceneButNotTheInterface) {
  const Shot plain = Load(dir / "garage-ungraded.png"), noir = Load(dir / "garage-noir.png");
  ASSERT_EQ(noir.width, 1280);
  auto coloured = [](int r, int g, int b) {
    return std::max({r, g, b}) - std::min({r, g, b}) > 40;
  };
  // The middle of the garage, clear of every panel: the car's lamps and the turntable's
  // glowing edge are in colour, and the black-and-white table leaves next to none.
  const float before = plain.Share(370, 80, 850, 600, coloured);
  EXPECT_GT(before, 0.005f);
  EXPECT_LT(noir.Share(370, 80, 850, 600, coloured), before / 10);
  // The coins in the top bar keep their orange: the interface is drawn after the grading.
  auto orange = [](int r, int g, int b) { return r > 200 && g > 110 && g < 190 && b < 80; };
  const int coins = plain.Count(1150, 10, 1280, 60, orange);
  EXPECT_GT(coins, 50);
  EXPECT_GT(noir.Count(1150, 10, 1280, 60, orange), coins / 2);
}

}  // namespace
