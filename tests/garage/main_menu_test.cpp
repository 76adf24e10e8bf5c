#include <gtest/gtest.h>

#include <filesystem>

#include "core/device_store.h"
#include "core/profile_store.h"
#include "engine/app.h"
#include "engine/object_path.h"
#include "engine/scene.h"
#include "engine/ui/graphic.h"
#include "garage/main_menu.h"
#include "support/expected_errors.h"
#include "support/game_session.h"
#include "support/headless_game.h"
#include "vehicles/vehicle_list.h"

namespace {

namespace fs = std::filesystem;
using gravelon::MainMenu;
using gravelon::Panels;
using gravelon::ProfileStore;

class GarageTest : public gravelon::testing::HeadlessGameTest {
 protected:
  GarageTest() : HeadlessGameTest("gravelon-garage", 1.0f / 60) {}
  MainMenu& EnterGarage() {
    engine::Scenes::Load(1);
    Frames(2);
    return *MainMenu::manage;
  }
  std::string Text(const char* path) {
    auto* o = engine::FindByPath(path);
    return o ? o->Get<engine::Text>()->text : "(none)";
  }
};

TEST_F(GarageTest, SocialRewardsStayReceivedAfterTheGarageIsEnteredAgain) {
  EnterGarage().ClickRateButton();
  Frames(70);
  MainMenu& again = EnterGarage();
  auto* caption = again.panels.coins.coinButtons.textRate;
  EXPECT_EQ(caption->text, "RECEIVED !");
  EXPECT_EQ(caption->color, (engine::Color{0, 1, 0, 1}));
  EXPECT_NE(again.panels.coins.coinButtons.textYoutube->text, "RECEIVED !");
  EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins", 0), 32000);
}

TEST_F(GarageTest, AStoredCurrentVehicleOutsideTheOwnedListShowsTheStarter) {
  ProfileStore::WriteInt("currentVehicle_", 7);
  MainMenu& menu = EnterGarage();
  ASSERT_NE(menu.CurrentVehicle, nullptr);
  EXPECT_EQ(menu.CurrentVehicle->ID, gravelon::VehicleList::manage->Starter()->ID);
  EXPECT_EQ(ProfileStore::ReadInt("currentVehicle_", -1), 0);
}

TEST_F(GarageTest, TheHomePanelHidesEveryPanelAndStillShowsTheCurrentVehicle) {
  MainMenu& menu = EnterGarage();
  menu.ActiveCurrentPanel(Panels::home);
  for (engine::Entity* root : menu.PanelsList) EXPECT_FALSE(root->active()) << root->name;
  Frames(1);
  ASSERT_NE(menu.CurrentVehicle, nullptr);
  EXPECT_EQ(menu.vehicleRoot->childCount(), 1);
}

TEST_F(GarageTest, TheShopShowsAPriceTheBalanceCannotPayInTheWarningColourBeforeBuy) {
  MainMenu& menu = EnterGarage();
  Frames(80);  // the balance counted up to the stored 30000
  menu.ActiveCurrentPanel(Panels::shop);
  Frames(1);
  const auto& shop = menu.panels.shop;
  ASSERT_NE(shop.priceColor, shop.priceTooDearColor);
  struct Case {
    int category;
    const char* price;
    bool tooDear;
  };
  // A scooter the balance pays, a sports car it does not.
  for (const Case& c : {Case{0, "$ 4000", false}, Case{5, "$ 70000", true}}) {
    menu.ChangeVehicleType(c.category);
    Frames(1);
    EXPECT_EQ(shop.vehiclePrice->text, c.price);
    EXPECT_EQ(shop.vehiclePrice->color, c.tooDear ? shop.priceTooDearColor : shop.priceColor)
        << c.price;
  }
  EXPECT_TRUE(engine::FindByPath("Canvas/Notifications")->children().empty());
  menu.saveCoin(50000);  // enough now, with the price on show
  EXPECT_EQ(shop.vehiclePrice->color, shop.priceColor);
  menu.saveCoin(-50000);
  EXPECT_EQ(shop.vehiclePrice->color, shop.priceTooDearColor);
  // Bought, the car's price is no warning however low the balance.
  menu.saveCoin(50000);
  menu.BuyCurrentVehicle();
  Frames(1);
  EXPECT_EQ(shop.vehiclePrice->text, "$ 70000");
  EXPECT_LT(menu.playerCoins, 70000);
  EXPECT_EQ(shop.vehiclePrice->color, shop.priceColor);
}

TEST_F(GarageTest, ClearDataRemovesBothProfileFilesSoTheNextStartIsNew) {
  ProfileStore::WriteInt("PlayerCoins", 5);
  ProfileStore::FlushNow();
  // Switch to the account's cloud profile, as a signed-in player has it.
  ProfileStore::Close();
  gravelon::DeviceStore::WriteBool("CloudDataLoaded", true);
  ProfileStore::OpenByFileRule();
  ProfileStore::WriteInt("PlayerCoins", 99);
  ProfileStore::FlushNow();
  ASSERT_TRUE(fs::exists(dir / "user.bin"));
  ASSERT_TRUE(fs::exists(dir / "game.bin"));

  // The garage still reads its keys in the frames of the reset, while the cleared store
  // is closed: those reads answer defaults and log.
  testsupport::ExpectErrorLog();
  EnterGarage().ExitGame();
  EXPECT_FALSE(fs::exists(dir / "user.bin"));
  EXPECT_FALSE(fs::exists(dir / "game.bin"));
  EXPECT_TRUE(gravelon::DeviceStore::Values().empty());
  Frames(70);  // the reset loads the boot scene, which opens a fresh user.bin
  ASSERT_EQ(engine::Scenes::Active()->buildIndex(), 0);
  Frames(1);
  EXPECT_EQ(fs::path(ProfileStore::FilePath()).filename(), "user.bin");
  EXPECT_FALSE(ProfileStore::HasValue("PlayerCoins"));
}

}  // namespace
