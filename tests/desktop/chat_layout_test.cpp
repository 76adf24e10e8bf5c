// The online chat panel and its player list lie in the HUD's free space: over none of the
// driving controls, dials, bars or buttons, at the windowed games' 1280 x 720 and at the
// other common window shapes the canvas scales to.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "desktop/game_scene_layout.h"
#include "engine/ui/layout.h"

namespace {

namespace fs = std::filesystem;

bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::string Show(const engine::UiRect& r) {
  return "(" + std::to_string(r.min.x) + ", " + std::to_string(r.min.y) + ")-(" +
         std::to_string(r.max.x) + ", " + std::to_string(r.max.y) + ")";
}

class ChatLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("gravelon-chat-layout-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    layout_.emplace(dir_);
  }
  void TearDown() override {
    layout_.reset();
    fs::remove_all(dir_);
  }
  engine::Entity* Find(const char* path) { return layout_->Find(path); }

 private:
  fs::path dir_;
  std::optional<gravelon::testing::GameSceneLayout> layout_;
};

TEST_F(ChatLayout, TheChatCoversNoControlDialBarOrButton) {
  // Every widget the player reads or presses while driving online; the steering of each
  // control type is there, shown or not, as the setting may bring any of them up.
  const char* const kept[] = {
      "Canvas/HUD/Controls/Throttle",
      "Canvas/HUD/Controls/Brake",
      "Canvas/HUD/Controls/Handbrake",
      "Canvas/HUD/Controls/Nitrous",
      "Canvas/HUD/Controls/Buttons",
      "Canvas/HUD/Controls/Wheel",
      "Canvas/HUD/Controls/Tilt",
      "Canvas/HUD/Controls/Joystick",
      "Canvas/HUD/Dashboard",
      "Canvas/HUD/MainScore",
      "Canvas/HUD/PauseButton",
      "Canvas/HUD/ResetCheckpoint",
      "Canvas/HUD/ChatButton",
      "Canvas/HUD/FriendsButton",
      "Canvas/HUD/Minimap",
      "Canvas/HUD/Reconnecting",
  };
  const char* const chat[] = {"Canvas/Chat", "Canvas/Chat/Players"};
  // 16:9 (the windowed games' own and a larger one), 16:10 and 4:3.
  const glm::vec2 screens[] = {{1280, 720}, {1920, 1080}, {1280, 800}, {1024, 768}};
  for (const glm::vec2 screen : screens) {
    const std::string size = std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
    const float scale = engine::ExpandScaleFactor(screen, {1280, 720});  // the game's canvas
    for (const char* c : chat) {
      engine::Entity* panel = Find(c);
      ASSERT_NE(panel, nullptr);
      const auto area = engine::ScreenRectOf(*panel, screen);
      ASSERT_TRUE(area) << c;
      EXPECT_GE(area->min.x, 0) << c << " at " << size << ": " << Show(*area);
      EXPECT_LE(area->max.x, screen.x) << c << " at " << size << ": " << Show(*area);
      for (const char* path : kept) {
        engine::Entity* o = Find(path);
        ASSERT_NE(o, nullptr);
        const auto r = engine::ScreenRectOf(*o, screen);
        ASSERT_TRUE(r) << path;
        EXPECT_FALSE(Overlap(*area, *r))
            << c << " " << Show(*area) << " covers " << path << " " << Show(*r) << " at " << size;
      }
    }
    // Room for the newest lines above the input row, in the canvas's own units.
    const auto panel = engine::ScreenRectOf(*Find("Canvas/Chat"), screen);
    EXPECT_GE(panel->size().y / scale, 120) << "the chat's height at " << size;
    EXPECT_GE(panel->size().x / scale, 400) << "the chat's width at " << size;
  }
}

}  // namespace
