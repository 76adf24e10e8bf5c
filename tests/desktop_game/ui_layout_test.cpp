// The game's layout at the window shapes it is played in: the rules of the layout check
// on small layouts that break each of them, and the check over every panel, dialog and
// HUD state the tour script (ui_tour.scenario) brings up, played headless as a player
// would, at 1280 x 720, 1920 x 1080, 1280 x 800 and 1024 x 768.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>

#include "content/ui_builder.h"
#include "desktop_game/ui_layout_check.h"
#include "engine/engine.h"
#include "engine/frontend.h"
#include "engine/scene.h"
#include "online/network_client.h"
#include "online/online_lobby.h"
#include "runner/script.h"
#include "runner/script_runner.h"
#include "runner/session.h"

namespace {

namespace fs = std::filesystem;
namespace ui = content::ui;
using gravelon::testing::UiLayoutCheck;

constexpr glm::vec2 kScreens[] = {{1280, 720}, {1920, 1080}, {1280, 800}, {1024, 768}};

class UiLayoutRules : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!fonts.Load(&error)) GTEST_SKIP() << "no font to measure text with: " << error;
  }
  // The problems the check finds in a canvas that `build` fills, at 1280 x 720, each as
  // "path: rule what".
  std::vector<std::string> Problems(const std::function<void(engine::Entity&)>& build) {
    engine::Engine engine;
    engine::Scenes::Register(0, "Layout",
                             [&](engine::Scene& s) { build(ui::Canvas(s.CreateRoot("Canvas"))); });
    engine.Boot();
    engine.Tick(1.0f / 60);
    UiLayoutCheck check(fonts);
    check.Check("rules", {1280, 720});
    std::vector<std::string> found;
    for (const auto& p : check.problems()) found.push_back(p.path + ": " + p.rule + " " + p.what);
    return found;
  }

  desktop::FontLibrary fonts;
};

TEST_F(UiLayoutRules, EachRuleFindsTheWidgetThatBreaksItAndNothingElse) {
  struct Case {
    const char* what;
    std::function<void(engine::Entity&)> build;
    const char* found;  // in the one problem expected; null: none
  };
  auto panel = [](engine::Entity& c) -> engine::Entity& {
    return ui::Panel(c, "Panel", {{0.5f, 0.5f}, {0, 0}, {400, 300}}).entity();
  };
  const Case cases[] = {
      {"a tidy panel",
       [&](engine::Entity& c) {
         auto& p = panel(c);
         ui::Label(p, "Title", "ROOMS", {{0.5f, 1}, {0, -30}, {300, 40}});
         ui::Button(p, "Join", "JOIN", {{0.5f, 0}, {-80, 40}, {120, 50}});
         ui::Button(p, "Back", "BACK", {{0.5f, 0}, {80, 40}, {120, 50}});
         ui::FullScreenPanel(c, "Backdrop", {0, 0, 0, 0.5f});                // a dialog's cover
         ui::Button(c, "Ok", "OK", {{0.5f, 0.5f}, {-80, -110}, {120, 50}});  // over Join
       },
       nullptr},
      {"a backdrop larger than the screen",
       [&](engine::Entity& c) {
         ui::Panel(c, "Back", {{0.5f, 0.5f}, {0, 50}, {1600, 1100}});
       },
       nullptr},
      {"off the screen",
       [&](engine::Entity& c) {
         ui::Button(c, "Far", "GO", {{1, 1}, {-20, -20}, {120, 50}});
       },
       "Canvas/Far: off the screen"},
      {"out of its panel",
       [&](engine::Entity& c) {
         ui::Label(panel(c), "Row", "ROW", {{0.5f, 0}, {0, -30}, {300, 40}});
       },
       "Canvas/Panel/Row: outside its panel Canvas/Panel"},
      {"a label straddling a bar drawn over it",
       [&](engine::Entity& c) {
         ui::Label(c, "Status", "ONLINE", {{1, 1}, {-90, -70}, {140, 30}}, 20);
         ui::Panel(c, "Bar", {{0.5f, 1}, {0, -36}, {1280, 72}});
       },
       "Canvas/Status: partly under Canvas/Bar"},
      {"two buttons on one spot",
       [&](engine::Entity& c) {
         auto& p = panel(c);
         ui::Button(p, "A", "A", {{0.5f, 0.5f}, {0, 0}, {120, 50}});
         ui::Button(p, "B", "B", {{0.5f, 0.5f}, {60, 10}, {120, 50}});
       },
       "Canvas/Panel/B: overlap Canvas/Panel/A"},
      {"a word too wide",
       [&](engine::Entity& c) {
         ui::Label(panel(c), "Word", "CHECKPOINTS", {{0.5f, 0.5f}, {0, 0}, {100, 40}}, 25);
       },
       "Canvas/Panel/Word: text \"CHECKPOINTS\""},
      {"wrapped lines too tall",
       [&](engine::Entity& c) {
         ui::Label(panel(c), "Lines", "NO ENOUGH MONEY FOR THIS ONE",
                   {{0.5f, 0.5f}, {0, 0}, {150, 40}}, 24);
       },
       "Canvas/Panel/Lines: text"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> found = Problems(c.build);
    if (!c.found) {
      EXPECT_TRUE(found.empty()) << c.what << ": " << found.front();
      continue;
    }
    // The widget that breaks the rule, and perhaps what lies on it: nothing else.
    ASSERT_FALSE(found.empty()) << c.what;
    bool named = false;
    for (const std::string& f : found) {
      named = named || f.find(c.found) != std::string::npos;
      EXPECT_EQ(f.rfind("Canvas/Panel", 0) == 0 || f.rfind(c.found, 0) == 0, true)
          << c.what << ": " << f;
    }
    EXPECT_TRUE(named) << c.what << ": " << found.front();
  }
}

// The window the tour is played in: it draws nothing, and each screenshot checks the
// layout of what is shown at every screen shape.
class CheckingFrontend final : public engine::Frontend {
 public:
  CheckingFrontend(UiLayoutCheck& check, std::function<void()> eachFrame)
      : check_(check), eachFrame_(std::move(eachFrame)) {}
  bool PumpEvents() override {
    eachFrame_();
    return true;
  }
  void Present() override {}
  bool Screenshot(const fs::path& file, std::string*) override {
    for (glm::vec2 screen : kScreens) check_.Check(file.stem().string(), screen);
    return true;
  }

 private:
  UiLayoutCheck& check_;
  std::function<void()> eachFrame_;
};

// Other players' rooms as the room service lists them: every kind of row, with names of
// the widest letters a name may have.
void ListRooms() {
  using protocol::RoomListing;
  auto room = [](std::string name, int players, int max, bool open, const char* weather,
                 const char* password) {
    return RoomListing{.name = std::move(name),
                       .playerCount = players,
                       .maxPlayers = max,
                       .open = open,
                       .listedProperties = {{"FreeStyle", std::string("FreeStyle")},
                                            {"Sunny", std::string(weather)},
                                            {"", std::string(password)}}};
  };
  gravelon::NetworkClient::Get().roomListUpdate.Invoke(std::vector<RoomListing>{
      room("WWWWWWWWWW", 15, 15, true, "EVENING", ""),
      room("MMMMMMMMMM", 3, 10, true, "NIGHT", "pw12"),
      room("Harbour", 2, 5, true, "RAIN", ""),
      room("Night Owls", 9, 15, true, "NIGHT", ""),
      room("Rusty", 1, 5, true, "SUNNY", "secret"),
      room("SnowDrift", 4, 10, true, "SNOW", ""),
      room("Sunset", 5, 5, true, "EVENING", ""),
      room("Wheelies", 7, 15, true, "SUNNY", ""),
      room("Zoom", 1, 10, true, "RAIN", "abcd"),
  });
}

TEST(UiLayoutTour, EveryPanelDialogAndHudStateFitsEachScreenShape) {
  desktop::FontLibrary fonts;
  std::string error;
  if (!fonts.Load(&error)) GTEST_SKIP() << "no font to measure text with: " << error;
  const fs::path dir =
      fs::temp_directory_path() / ("gravelon-ui-tour-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  UiLayoutCheck check(fonts);
  {
    runner::Session session(runner::SessionOptions{dir, 1, true});
    CheckingFrontend frontend(check, [] {
      // The room list, once it is shown, until the lobby lists the rooms.
      auto* lobby = gravelon::OnlineLobby::manage;
      if (lobby && lobby->panels.join.root && lobby->panels.join.root->activeInTree() &&
          lobby->roomListEntries.size() < 9)
        ListRooms();
    });
    const fs::path file = fs::path(GRAVELON_TEST_DIR) / "desktop" / "ui_tour.scenario";
    auto text = runner::ReadScriptFile(file, &error);
    ASSERT_TRUE(text) << error;
    auto script = runner::ParseScript(*text, file.string(), &error);
    ASSERT_TRUE(script) << error;
    std::ostringstream out, err;
    runner::ScriptRunner player(session, &frontend, out, err);
    ASSERT_EQ(player.Run(*script), 0) << err.str();
  }
  fs::remove_all(dir);
  std::cout << "layout check: " << check.states() << " states, " << check.widgets() << " widgets, "
            << check.widgetChecks() << " widget checks at " << std::size(kScreens)
            << " screen shapes\n";
  EXPECT_TRUE(check.problems().empty()) << check.problems().size() << " problems, by widget:\n"
                                        << check.Summary(80);
}

}  // namespace
