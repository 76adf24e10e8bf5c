// Checks the events' screenshots of tests/desktop/windowed_events.scenario (run by
// run-windowed under Xvfb, which sets GRAVELON_WINDOWED_SHOTS; skipped otherwise): the
// countdown, the running trial's texts and arrow, the completion panel, the free-style
// display and the speed camera's panel are drawn where their widgets are.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "desktop/game_scene_layout.h"
#include "desktop/screenshot.h"
#include "engine/ui/layout.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};
using PixelTest = std::function<bool(Rgb)>;

const PixelTest kWhite = [](Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; };
// The accent orange of the countdown and the city's marker orange, lit or in shade.
const PixelTest kOrange = [](Rgb p) {
  return p.r > 170 && p.g > 90 && p.b < 90 && p.r > p.b + 100;
};
const PixelTest kGreen = [](Rgb p) { return p.g > 160 && p.r < 150 && p.b < 150; };

struct Shot : gravelon::testing::Screenshot {
  // Share of the pixels of `r` (screen pixels, y up) that pass `test`.
  float Share(const engine::UiRect& r, const PixelTest& test) const {
    int hits = 0, n = 0;
    for (int y = std::max(0, static_cast<int>(r.min.y)); y < std::min(height, int(r.max.y)); ++y)
      for (int x = std::max(0, static_cast<int>(r.min.x)); x < std::min(width, int(r.max.x));
           ++x, ++n) {
        const unsigned char* p = At(x, y);
        hits += test({p[0], p[1], p[2]});
      }
    return n ? static_cast<float>(hits) / n : 0;
  }
};

Shot Load(const fs::path& file) { return {gravelon::testing::LoadScreenshot(file)}; }

class WindowedEventShots : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("GRAVELON_WINDOWED_SHOTS");
    if (!folder) GTEST_SKIP() << "run by tests/desktop/run-windowed under Xvfb";
    dir = folder;
    layout.emplace(dir / "layout-data");
    for (const char* name : {"countdown", "trial", "complete", "freestyle", "camera"}) {
      shots[name] = Load(dir / (std::string("events-") + name + ".png"));
      ASSERT_EQ(shots[name].width, 1280) << name;
    }
  }
  // A widget's rectangle from the game scene's own layout, shown as the events show it.
  engine::UiRect RectOf(const char* path) {
    engine::Entity* o = layout->Find(path);
    if (!o) return {};
    for (engine::Entity* at = o; at; at = at->parent()) at->SetActive(true);
    return gravelon::testing::GameSceneLayout::RectOf(*o);
  }
  fs::path dir;
  std::map<std::string, Shot> shots;
  std::optional<gravelon::testing::GameSceneLayout> layout;
};

TEST_F(WindowedEventShots, TheCountdownAndTheRunningTrialShowTheirTextsAndArrow) {
  EXPECT_GT(shots["countdown"].Share(RectOf("Canvas/HUD/Events/Countdown"), kOrange), 0.015f)
      << "the big orange \"3\"";
  const Shot& trial = shots["trial"];
  EXPECT_GT(trial.Share(RectOf("Canvas/HUD/Events/TimeTrial/Gameplay/Time"), kWhite), 0.05f);
  EXPECT_GT(trial.Share(RectOf("Canvas/HUD/Events/TimeTrial/Gameplay/CheckPoint"), kWhite), 0.03f);
  // The arrow floats above the vehicle in the middle of the view.
  EXPECT_GT(trial.Share({{560, 330}, {720, 460}}, kOrange), 0.05f) << "the arrow";
  EXPECT_GT(shots["complete"].Share(RectOf("Canvas/HUD/Events/Complete/Title"), kGreen), 0.03f);
  EXPECT_GT(shots["complete"].Share(RectOf("Canvas/HUD/Events/Complete/Reward"), kWhite), 0.03f);
}

TEST_F(WindowedEventShots, AWheelieShowsTheFreeStyleDisplayAndACameraItsPanel) {
  const Shot& style = shots["freestyle"];
  EXPECT_GT(style.Share(RectOf("Canvas/HUD/Events/FreeStyle/Wheel"), kGreen), 0.1f)
      << "the wheelie's icon";
  EXPECT_GT(style.Share(RectOf("Canvas/HUD/Events/FreeStyle/Score"), kWhite), 0.01f);
  EXPECT_LT(shots["trial"].Share(RectOf("Canvas/HUD/Events/FreeStyle/Wheel"), kGreen), 0.02f)
      << "hidden while no run scores";
  EXPECT_GT(shots["camera"].Share(RectOf("Canvas/HUD/Events/TrafficCamera/Speed"), kWhite), 0.05f)
      << "TOO SLOW";
}

}  // namespace
