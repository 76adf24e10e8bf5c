// Coin balances at the edges of the int range: rewards saturate at INT_MAX, spending
// stops at 0, and the balance shown counts to what is stored without wrapping.
#include "core/coins.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/profile_store.h"
#include "engine/scene.h"
#include "engine/ui/graphic.h"
#include "garage/main_menu.h"
#include "support/game_session.h"

namespace {

namespace fs = std::filesystem;
using gravelon::AddCoins;
using gravelon::MainMenu;
using gravelon::ProfileStore;

TEST(AddCoins, SaturatesAtTheIntRangeAndNeverGoesBelowZero) {
  const struct {
    int balance, change, expected;
  } cases[] = {
      {30000, 10000, 40000},
      {30000, -1000, 29000},
      {INT_MAX, 0, INT_MAX},
      {INT_MAX, 2000, INT_MAX},
      {INT_MAX - 5000, 10000, INT_MAX},
      {INT_MAX - 10000, 10000, INT_MAX},
      {INT_MAX, INT_MAX, INT_MAX},
      {0, -1000, 0},
      {999, -1000, 0},
      {1000, -1000, 0},
      {0, INT_MIN, 0},
      {INT_MAX, INT_MIN, 0},
      {INT_MIN, 0, 0},  // a balance stored negative reads as none
      {INT_MIN, INT_MAX, 0},
      {-500, 2000, 1500},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AddCoins(c.balance, c.change), c.expected) << c.balance << " + " << c.change;
}

class CoinsInTheGarage : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("gravelon-coins-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    session = std::make_unique<gravelon::testing::GameSession>(dir, 1);
    session->Tick(1.0f / 60);  // the boot scene opens the profile
  }
  void TearDown() override {
    session.reset();
    fs::remove_all(dir);
  }
  // Runs `frames` frames and checks that every balance shown meanwhile is a number in
  // 0..INT_MAX; returns the last one shown.
  std::string Watch(MainMenu& menu, int frames) {
    std::string wrong;
    for (int i = 0; i < frames; ++i) {
      session->Tick(1.0f / 60);
      const std::string& shown = menu.panels.profile.playerInfo.coins->text;
      const bool number = !shown.empty() && shown.size() <= 10 &&
                          shown.find_first_not_of("0123456789") == std::string::npos;
      if (wrong.empty() && (!number || std::stoll(shown) > INT_MAX)) wrong = shown;
    }
    EXPECT_EQ(wrong, "") << "a balance shown out of range";
    return menu.panels.profile.playerInfo.coins->text;
  }

  fs::path dir;
  std::unique_ptr<gravelon::testing::GameSession> session;
};

TEST_F(CoinsInTheGarage, BalancesAtTheEdgesCountAndStoreWithinRange) {
  const struct {
    const char* name;
    int stored;
    std::function<void(MainMenu&)> action;
    int expected;
  } cases[] = {
      // Entering the garage counts up from 0 to the stored balance.
      {"count-up from 0 to INT_MAX", INT_MAX, nullptr, INT_MAX},
      {"count-up to just below INT_MAX", INT_MAX - 7, nullptr, INT_MAX - 7},
      {"free coins near the maximum", INT_MAX - 3000, [](MainMenu& m) { m.GetFreeCoins(); },
       INT_MAX},
      {"free coins at the maximum", INT_MAX, [](MainMenu& m) { m.GetFreeCoins(); }, INT_MAX},
      {"rate reward one short of the maximum", INT_MAX - 1,
       [](MainMenu& m) { m.ClickRateButton(); }, INT_MAX},
      {"zero minus a price", 0, [](MainMenu& m) { m.saveCoin(-1000); }, 0},
      {"a price larger than the balance", 400, [](MainMenu& m) { m.saveCoin(-1000); }, 0},
      {"a balance the old overflow stored negative", INT_MIN, nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProfileStore::WriteInt("PlayerCoins", c.stored);
    engine::Scenes::Load(1);
    session->Tick(1.0f / 60);
    MainMenu& menu = *MainMenu::manage;
    Watch(menu, 70);  // the count-up of the stored balance (20 steps of 0.05 s)
    if (c.action) c.action(menu);
    EXPECT_EQ(Watch(menu, 70), std::to_string(c.expected));
    EXPECT_EQ(menu.playerCoins, c.expected);
    EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins", -1), c.expected);
    ProfileStore::RemoveAll();
  }
}

}  // namespace
