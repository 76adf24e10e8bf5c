#pragma once
// The game scene's widgets as the windowed scenarios' 1280 x 720 window lays them out,
// from a headless session of the same build started on first use.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <utility>

#include "engine/object_path.h"
#include "engine/scene.h"
#include "engine/ui/layout.h"
#include "support/game_session.h"

namespace gravelon::testing {

class GameSceneLayout {
 public:
  // `dataDir` is the headless session's own data folder, apart from the window's.
  explicit GameSceneLayout(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}

  // The widget at `path` in the game scene; a test failure and null when it is missing.
  engine::Entity* Find(const char* path) {
    if (!session_) {
      session_ = std::make_unique<GameSession>(dataDir_, 1);
      session_->Tick(1.0f / 60);
      engine::Scenes::Load(2);
      for (int i = 0; i < 3; ++i) session_->Tick(1.0f / 60);
    }
    auto* o = engine::FindByPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  // The rectangle of `o` in the window, screen pixels with y up.
  static engine::UiRect RectOf(const engine::Entity& o) {
    return engine::ScreenRectOf(o, {1280, 720}).value_or(engine::UiRect{});
  }

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<GameSession> session_;
};

}  // namespace gravelon::testing
