// The customize panel's power, wheels, sounds and mode tabs on the garage's starter.
#include <gtest/gtest.h>

#include "customize_test_support.h"
#include "engine/ui/graphic.h"
#include "platform/vehicle/controller_settings.h"
#include "vehicles/vehicle_list.h"

namespace customize_test {
namespace {

const std::string kPower = "Canvas/Panels/Customize/Power/";

// Adds helpers for dialog titles and for whether a widget can be used. Title reads the newest
// dialog of the given name, through index -1.
class TuningTest : public CustomizeTest {
 protected:
  std::string Title(const std::string& dialog) {
    return Widget<engine::Text>("Canvas/Notifications/" + dialog + "[-1]/Window/Title").text;
  }
  bool Usable(const std::string& path) { return Widget<engine::Selectable>(path).IsInteractable(); }
  // Shows another vehicle and back: the displayed one is rebuilt from the store.
  void Reload() {
    // Going to the garage panel and back rebuilds the vehicle, so unsaved edits are gone and what
    // the tabs show afterwards has come from the profile.
    Open(Panels::garage);
    Open(Panels::customize);
  }
};

// Starts with the price of exactly one level, so the first purchase must succeed at the boundary
// and leave 0 coins, and the second must fail. Both the menu's count and the stored one are
// checked, since they could drift apart.
TEST_F(TuningTest, APurchaseCostsOneThousandStoresTheWholeVehicleAndNeedsTheCoins) {
  Open(Panels::customize);
  menu->playerCoins = 1000;      // exactly one level
  Vehicle().SetFrontCambers(3);  // unsaved: the purchase stores it too
  Click(kPower + "EngineBuy");
  EXPECT_EQ(Title("buyTuning"), "Buying Tuning");
  EXPECT_EQ(Widget<engine::Text>("Canvas/Notifications/buyTuning/Window/Message").text,
            "Do you buy this tuning ?");
  Answer("buyTuning", "Confirm");
  EXPECT_EQ(Title("warning"), "BUYING Customize");
  EXPECT_EQ(Widget<engine::Text>("Canvas/Notifications/warning/Window/Message").text,
            "YOU BOUGHT THIS customize");
  EXPECT_EQ(Vehicle().enigne, 1);
  EXPECT_FLOAT_EQ(Widget<engine::Slider>(kPower + "Engine").value(), 1);
  EXPECT_EQ(menu->playerCoins, 0);
  EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins", -1), 0);
  EXPECT_EQ(ProfileStore::ReadInt("PowerEngine501", -1), 1);
  EXPECT_FLOAT_EQ(ProfileStore::ReadFloat("FrontWheelCamber501", 0), 3);

  // With 0 coins left: the error, and nothing changes.
  Click(kPower + "BrakeBuy");
  Answer("buyTuning", "Confirm");
  EXPECT_EQ(Title("error"), "SORRY");
  EXPECT_EQ(Widget<engine::Text>("Canvas/Notifications/error/Window/Message").text,
            "NO ENOUGH MONEY !");
  EXPECT_EQ(Vehicle().brake, 0);
  // The fallback of -1 tells a missing key from a stored level, so 0 means the brake level is in
  // the profile and was not raised.
  EXPECT_EQ(ProfileStore::ReadInt("PowerBrake501", -1), 0);
  EXPECT_EQ(ProfileStore::ReadInt("PlayerCoins", -1), 0);
}

// Several confirmations are open at once, so each has to remember its own upgrade instead of using
// the one chosen last. Three are confirmed but only two are paid for: engine 4 to 5, then a
// refused engine step, then brake 0 to 1, which costs 2000 in all.
TEST_F(TuningTest, EachConfirmationBuysTheUpgradeItWasOpenedForAndNothingPastLevelFive) {
  // Written to the profile first and then loaded by the rebuild, which puts the engine one step
  // below the top without buying four levels.
  ProfileStore::WriteInt("PowerEngine501", 4);
  Reload();
  ASSERT_EQ(Vehicle().enigne, 4);
  const int coins = menu->playerCoins;
  // Two engine dialogs, then a brake dialog on top of them.
  Click(kPower + "EngineBuy");
  Click(kPower + "EngineBuy");
  Click(kPower + "BrakeBuy");
  // Index 0 is the oldest dialog of that name still open. An answered dialog drops out, so the
  // same index reaches the first engine dialog, then the second, then the brake one.
  Answer("buyTuning", "Confirm", 0);  // the first engine dialog: engine, not brake
  EXPECT_EQ(Vehicle().enigne, 5);
  EXPECT_EQ(Vehicle().brake, 0);
  EXPECT_FALSE(Usable(kPower + "EngineBuy"));
  EXPECT_TRUE(Usable(kPower + "BrakeBuy"));
  Answer("buyTuning", "Confirm", 0);  // the second engine dialog: already at the top
  EXPECT_EQ(Vehicle().enigne, 5);
  EXPECT_EQ(menu->playerCoins, coins - 1000);
  Answer("buyTuning", "Confirm", 0);  // the brake dialog
  EXPECT_EQ(Vehicle().brake, 1);
  EXPECT_EQ(menu->playerCoins, coins - 2000);
  EXPECT_EQ(ProfileStore::ReadInt("PowerEngine501", -1), 5);
  EXPECT_EQ(ProfileStore::ReadInt("PowerBrake501", -1), 1);

  // A name for no upgrade buys nothing either.
  menu->currentTuningPower = 4;
  // Called directly, without a dialog, so the purchase itself has to turn down the number and
  // leave the coins alone.
  menu->BuyCurrentTuningPower();
  EXPECT_EQ(menu->playerCoins, coins - 2000);

  // Built again, the vehicle shows its levels and the engine button stays off.
  Reload();
  EXPECT_FLOAT_EQ(Widget<engine::Slider>(kPower + "Engine").value(), 5);
  EXPECT_FLOAT_EQ(Widget<engine::Slider>(kPower + "Brake").value(), 1);
  EXPECT_FALSE(Usable(kPower + "EngineBuy"));
  EXPECT_TRUE(Usable(kPower + "TurboBuy"));
  EXPECT_TRUE(Usable(kPower + "TopSpeedBuy"));
}

TEST_F(TuningTest, WheelSlidersMapToTheSettersAndShowTheStoredValuesAgain) {
  struct Case {
    const char* kind;
    const char* end;
    float slider;
    float VehicleProperties::*field;
    float stored;
  };
  // The sliders use three scales. Suspension and the two sizes pass through unchanged. Camber is
  // multiplied by 10, so 0.3 is stored as 3 and -0.5 as -5. Offset changes sign, so 0.2 is stored
  // as -0.2. Front and rear get different values, which would expose a slider wired to the wrong
  // end.
  const Case cases[] = {
      {"Suspension", "Front", 0.3f, &VehicleProperties::frontSuspension, 0.3f},
      {"Suspension", "Rear", 0.15f, &VehicleProperties::rearSuspension, 0.15f},
      {"Camber", "Front", 0.3f, &VehicleProperties::frontCamber, 3},
      {"Camber", "Rear", -0.5f, &VehicleProperties::rearCamber, -5},
      {"Offset", "Front", 0.2f, &VehicleProperties::frontOffset, -0.2f},
      {"Offset", "Rear", -0.1f, &VehicleProperties::rearOffset, 0.1f},
      {"WidthSize", "Front", 1.2f, &VehicleProperties::frontWidthScale, 1.2f},
      {"WidthSize", "Rear", 0.8f, &VehicleProperties::rearWidthScale, 0.8f},
      {"HightSize", "Front", 1.1f, &VehicleProperties::frontHightScale, 1.1f},
      {"HightSize", "Rear", 0.9f, &VehicleProperties::rearHightScale, 0.9f},
  };
  const std::string wheels = "Canvas/Panels/Customize/Wheels/";
  Open(Panels::customize);
  OpenTab("Wheels");
  for (const Case& c : cases) {
    Widget<engine::Toggle>(wheels + "Tabs/" + c.kind).set_isOn(true);
    EXPECT_TRUE(Find(wheels + c.kind)->activeInTree()) << c.kind;
    Widget<engine::Slider>(wheels + c.kind + "/" + c.end).set_value(c.slider);
    EXPECT_NEAR(Vehicle().*c.field, c.stored, 1e-5f) << c.kind << " " << c.end;
  }
  EXPECT_NEAR(Vehicle().frontWheels.front()->camber(), 3, 1e-5f);  // the wheel itself leans

  Click("Canvas/Panels/Customize/Save");
  Answer("saveVehcile", "Confirm");
  EXPECT_NEAR(ProfileStore::ReadFloat("FrontWheelCamber501", 0), 3, 1e-5f);
  EXPECT_NEAR(ProfileStore::ReadFloat("FrontWheelOffset501", 0), -0.2f, 1e-5f);
  Reload();
  OpenTab("Wheels");
  // The way back has to undo the same scales: a stored camber of 3 must put the slider at 0.3
  // again, and an offset of -0.2 must put it at 0.2.
  for (const Case& c : cases)
    EXPECT_NEAR(Widget<engine::Slider>(wheels + c.kind + "/" + c.end).value(), c.slider, 1e-5f)
        << c.kind << " " << c.end;
}

// With suspension, camber and offset switched off, the tab cannot open on its usual first section.
// It has to choose width size instead, and the suspension controls must be hidden as well as
// locked.
TEST_F(TuningTest, AMotorcycleTunesOnlyItsWheelSizes) {
  Open(Panels::shop);  // the first scooter
  menu->BuyCurrentVehicle();
  // Stops the test if the shop's first vehicle is not a motorcycle, as the checks below would then
  // mean nothing.
  ASSERT_EQ(Vehicle().controller->vehicleType, platform::VehicleType::Motorcycle);
  menu->CustomizeVehicle();
  Frames(2);
  OpenTab("Wheels");
  const std::string wheels = "Canvas/Panels/Customize/Wheels/";
  for (const char* kind : {"Suspension", "Camber", "Offset"})
    EXPECT_FALSE(Widget<engine::Toggle>(wheels + "Tabs/" + kind).IsInteractable()) << kind;
  EXPECT_TRUE(Widget<engine::Toggle>(wheels + "Tabs/WidthSize").isOn());
  EXPECT_TRUE(Widget<engine::Toggle>(wheels + "Tabs/HightSize").IsInteractable());
  EXPECT_TRUE(Find(wheels + "WidthSize")->activeInTree());
  EXPECT_FALSE(Find(wheels + "Suspension")->activeInTree());
}

TEST_F(TuningTest, SoundTogglesSetTheSoundSetAndTheTabShowsItAgain) {
  const std::string sounds = "Canvas/Panels/Customize/Sounds/";
  Open(Panels::customize);
  OpenTab("Sounds");
  struct Engine {
    const char* row;
    const char* toggle;
    int type, sound;
  };
  // Toggles are labelled from 1 but sounds are stored from 0, so Bike 3 gives type 0, sound 2. The
  // car row comes last on purpose for what follows: it is the choice that gets saved and looked
  // for after the reload.
  for (const Engine& e : {Engine{"Bike", "3", 0, 2}, Engine{"Sport", "2", 2, 1},
                          Engine{"Heavy", "1", 3, 0}, Engine{"Car", "2", 1, 1}}) {
    Widget<engine::Toggle>(sounds + e.row + "/" + e.toggle).set_isOn(true);
    EXPECT_EQ(Vehicle().engineType, e.type) << e.row;
    EXPECT_EQ(Vehicle().engineSound, e.sound) << e.row;
  }
  // One engine toggle is on across the four families.
  EXPECT_FALSE(Widget<engine::Toggle>(sounds + "Heavy/1").isOn());

  struct Accessory {
    const char* row;
    const char* toggle;
    int VehicleProperties::*field;
    int stored;
  };
  // Horn differs from the other rows. Turbo, gearbox, shifting and muffler store the label itself,
  // while the horn counts from 0, so its toggle 4 is stored as 3.
  const Accessory accessories[] = {
      {"Turbo", "1", &VehicleProperties::chargerSound, 1},
      {"Gearbox", "3", &VehicleProperties::gearBoxSound, 3},
      {"Shifting", "2", &VehicleProperties::shiftingSound, 2},
      {"Muffler", "1", &VehicleProperties::mufflerSound, 1},
      {"Horn", "4", &VehicleProperties::hornSound, 3},
  };
  for (const Accessory& a : accessories) {
    Widget<engine::Toggle>(sounds + a.row + "/" + a.toggle).set_isOn(true);
    EXPECT_EQ(Vehicle().*a.field, a.stored) << a.row;
  }
  EXPECT_TRUE(Vehicle().vehicleSound.ChargerSound);
  Widget<engine::Toggle>(sounds + "Turbo/None").set_isOn(true);
  EXPECT_EQ(Vehicle().chargerSound, 0);
  EXPECT_FALSE(Vehicle().vehicleSound.ChargerSound);  // the vehicle drops it

  Click("Canvas/Panels/Customize/Save");
  Answer("saveVehcile", "Confirm");
  Reload();
  OpenTab("Sounds");
  for (const char* on : {"Car/2", "Turbo/None", "Gearbox/3", "Shifting/2", "Muffler/1", "Horn/4"})
    EXPECT_TRUE(Widget<engine::Toggle>(sounds + on).isOn()) << on;
  EXPECT_FALSE(Widget<engine::Toggle>(sounds + "Car/1").isOn());
}

// Two previews overlap here, started one second apart, and each has its own stop. The horn is then
// tried alone, as it plays from its own source and must leave the engine preview off.
TEST_F(TuningTest, EverySoundChangePreviewsForItsOwnTime) {
  const std::string sounds = "Canvas/Panels/Customize/Sounds/";
  Open(Panels::customize);
  OpenTab("Sounds");
  platform::VehicleController& controller = *Vehicle().controller;
  Widget<engine::Toggle>(sounds + "Turbo/1").set_isOn(true);
  EXPECT_TRUE(controller.revPreview());
  Seconds(1);
  Widget<engine::Toggle>(sounds + "Gearbox/1").set_isOn(true);
  // Now 2.05 s have passed since the turbo change but only 1.05 s since the gearbox one. The first
  // stop has already ended the preview, although the second is still to come.
  Seconds(1.05f);
  EXPECT_FALSE(controller.revPreview());  // the first change's preview ended
  // Raised by hand so that the second stop can be seen: if the flag is down again one second
  // later, the gearbox change's own timer did it.
  controller.SetRevPreview(true);
  Seconds(1);
  EXPECT_FALSE(controller.revPreview());  // and the second's, in its turn

  engine::AudioSource& horn = *controller.hornSource;
  Widget<engine::Toggle>(sounds + "Horn/3").set_isOn(true);
  EXPECT_TRUE(horn.isPlaying());
  EXPECT_FALSE(controller.revPreview());  // a horn does not rev
  Seconds(1.05f);
  EXPECT_FALSE(horn.isPlaying());
}

TEST_F(TuningTest, ModeTogglesSendTheTypeAndAllEightOptions) {
  const std::string mode = "Canvas/Panels/Customize/Mode/";
  Open(Panels::customize);
  OpenTab("Mode");
  EXPECT_TRUE(Widget<engine::Toggle>(mode + "Type/Racing").isOn());
  Widget<engine::Toggle>(mode + "Type/Drift").set_isOn(true);
  EXPECT_EQ(Vehicle().modeBehaviorType, 1);
  EXPECT_EQ(Vehicle().behaviorTypes, gravelon::BehaviorTypes::Drift);
  // Two options are switched off one after the other because each change sends the whole set. If
  // the second change sent stale values, TCS would come back on.
  Widget<engine::Toggle>(mode + "Options/TCS").set_isOn(false);
  Widget<engine::Toggle>(mode + "Options/ExhaustFlame").set_isOn(false);
  const VehicleProperties& v = Vehicle();
  EXPECT_FALSE(v.TCS);  // still off: the second change re-sent all eight
  EXPECT_FALSE(v.ExhaustFlame);
  EXPECT_TRUE(v.ABS && v.ESP && v.NOS && v.Turbo && v.SteeringHelper && v.TractionHelper);
  // The option must also reach the controller, not just the vehicle's own field.
  EXPECT_FALSE(v.controller->TCS);

  Click("Canvas/Panels/Customize/Save");
  Answer("saveVehcile", "Confirm");
  Reload();
  OpenTab("Mode");
  // The type and the options that were switched off must survive the rebuild, and ABS, left alone,
  // shows that the options are not simply all cleared on loading.
  EXPECT_TRUE(Widget<engine::Toggle>(mode + "Type/Drift").isOn());
  EXPECT_FALSE(Widget<engine::Toggle>(mode + "Type/Racing").isOn());
  EXPECT_FALSE(Widget<engine::Toggle>(mode + "Options/TCS").isOn());
  EXPECT_FALSE(Widget<engine::Toggle>(mode + "Options/ExhaustFlame").isOn());
  EXPECT_TRUE(Widget<engine::Toggle>(mode + "Options/ABS").isOn());
}

}  // namespace
}  // namespace customize_test
