#pragma once
// A bare engine on Bullet with a fresh profile in its own data folder, for tests that
// build the small world they need as scene 0 rather than load the game's scenes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "core/profile_store.h"
#include "engine/app.h"
#include "engine/engine.h"
#include "engine/physics/bullet/bullet_physics_server.h"
#include "engine/session_resets.h"

namespace gravelon::testing {

class BulletEngineTest : public ::testing::Test {
 protected:
  // Opens the profile in a new folder named after `folder` and makes the engine, not yet
  // booted: register scene 0, then call Boot().
  void StartEngine(const std::string& folder) {
    static std::atomic<int> counter{0};
    folder_ = std::filesystem::temp_directory_path() /
              (folder + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(folder_);
    engine::SessionResets::BeginSession();
    engine::App::SetDataFolder(folder_);
    ProfileStore::Open("user.bin");
    engine_ = std::make_unique<engine::Engine>();
    engine_->SetPhysicsBackend(engine::CreateBulletPhysicsServer());
  }
  void Boot() { engine_->Boot(); }
  void TearDown() override {
    engine_.reset();
    engine::SessionResets::BeginSession();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // Frames of one 50 Hz fixed step each.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Tick(0.02f);
  }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace gravelon::testing
