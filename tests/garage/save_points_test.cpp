// What a player would be upset to lose reaches the profile file by itself, with no pause
// or quit, although nobody is signed in: after the frame that follows it, the file holds
// what the store held right after the change.
#include <gtest/gtest.h>

#include <functional>

#include "customize_test_support.h"
#include "support/profile_on_disk.h"

namespace customize_test {
namespace {

using gravelon::StoreMap;

using SavePointsTest = CustomizeTest;

TEST_F(SavePointsTest, EveryPurchaseRewardAndSavedCustomisationIsWrittenAtOnce) {
  const std::string power = "Canvas/Panels/Customize/Power/";
  struct Case {
    const char* name;
    std::function<void()> prepare, act;
  };
  const Case cases[] = {
      {"free coins", nullptr, [this] { menu->GetFreeCoins(); }},
      {"the rate reward", nullptr, [this] { menu->ClickRateButton(); }},
      {"a vehicle bought", [this] { Open(Panels::shop); }, [this] { menu->BuyCurrentVehicle(); }},
      {"an upgrade bought", [this] { Open(Panels::customize); },
       [&] {
         Click(power + "EngineBuy");
         Answer("buyTuning", "Confirm");
       }},
      {"a vehicle saved",
       [this] {
         Open(Panels::customize);
         Vehicle().SetFrontCambers(4);
       },
       [this] {
         Click("Canvas/Panels/Customize/Save");
         Answer("saveVehcile", "Confirm");
       }},
      {"a vehicle cleared", [this] { Open(Panels::customize); },
       [this] { menu->ClearCurrentVehicle(); }},
      {"the rider saved",
       [this] {
         Open(Panels::driver);
         Widget<engine::Toggle>("Canvas/Panels/Driver/Rider/Hat/Cap").set_isOn(true);
       },
       [this] {
         Click("Canvas/Panels/Driver/Save");
         Answer("saveSkin", "Confirm");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.prepare) c.prepare();
    Frames(1);
    ProfileStore::WaitForPendingWrite();
    const StoreMap before = ProfileStore::Values();
    c.act();
    const StoreMap after = ProfileStore::Values();
    ASSERT_FALSE(gravelon::SameStore(before, after)) << "the action stored nothing";
    Frames(1);
    ProfileStore::WaitForPendingWrite();
    EXPECT_TRUE(gravelon::SameStore(gravelon::testing::ProfileOnDisk(), after));
  }
}

}  // namespace
}  // namespace customize_test
