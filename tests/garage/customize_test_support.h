#pragma once
// The whole game on a fresh data folder, entered into the garage with the customize
// panel open on the starter: what the customize and driver tests start from.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/profile_store.h"
#include "engine/object_path.h"
#include "engine/scene.h"
#include "engine/ui/selectable.h"
#include "garage/main_menu.h"
#include "support/game_session.h"
#include "vehicles/vehicle_properties.h"

namespace customize_test {

namespace fs = std::filesystem;
using gravelon::MainMenu;
using gravelon::Panels;
using gravelon::ProfileStore;
using gravelon::VehicleProperties;

class CustomizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() /
          ("gravelon-customize-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir);
    session = std::make_unique<gravelon::testing::GameSession>(dir, 1);
    Frames(1);  // the boot scene opens the profile
    engine::Scenes::Load(1);
    Frames(2);
    menu = MainMenu::manage;
    ASSERT_NE(menu, nullptr);
  }
  void TearDown() override {
    session.reset();
    fs::remove_all(dir);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) session->Tick(1.0f / 60);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

  // Opens a panel (and a tab of the customize panel) as the player would, and lets the
  // rebuilt vehicle and the tab's fill run.
  void Open(Panels panel) {
    menu->ActiveCurrentPanel(panel);
    Frames(2);
  }
  void OpenTab(const std::string& tab) {
    Click("Canvas/Panels/Customize/Tabs/" + tab);
    Frames(2);
  }

  engine::Entity* Find(const std::string& path) { return engine::FindByPath(path); }
  template <class T>
  T& Widget(const std::string& path) {
    engine::Entity* o = Find(path);
    EXPECT_NE(o, nullptr) << path;
    T* w = o ? o->Get<T>() : nullptr;
    EXPECT_NE(w, nullptr) << path;
    if (!w) throw std::runtime_error(path + " is missing");
    return *w;
  }
  void Click(const std::string& path) {
    auto& b = Widget<engine::Button>(path);
    ASSERT_TRUE(b.Press()) << path << " cannot be pressed";
  }
  // The newest dialog of a kind, e.g. "buyTuning".
  void Answer(const std::string& dialog, const std::string& button, int index = -1) {
    Click("Canvas/Notifications/" + dialog + "[" + std::to_string(index) + "]/Window/" + button);
  }
  int Dialogs() {
    int n = 0;
    for (auto& c : Find("Canvas/Notifications")->children())
      if (!c->destroyQueued()) ++n;
    return n;
  }

  VehicleProperties& Vehicle() { return *menu->CurrentVehicle; }

  fs::path dir;
  std::unique_ptr<gravelon::testing::GameSession> session;
  MainMenu* menu = nullptr;
};

}  // namespace customize_test
