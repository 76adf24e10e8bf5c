// The customize panel's body kit, paint, lights, smoke and decal tabs, and the driver
// panel, on the garage's starter and rider.
#include <gtest/gtest.h>

#include "customize_test_support.h"
#include "engine/ui/color_picker.h"
#include "engine/ui/graphic.h"
#include "garage/decale_paint.h"
#include "support/last_dialog.h"
#include "vehicles/customized_character.h"

namespace customize_test {
namespace {

const std::string kPanel = "Canvas/Panels/Customize/";

// Adds short cuts to the orbit camera, the decal brush and the decal camera toggles. They look the
// objects up through the menu on each call, so nothing is held across a panel change.
class PaintTest : public CustomizeTest {
 protected:
  platform::OrbitCamera& Camera() { return *menu->orbitCamera; }
  gravelon::DecalePaint& Brush() { return *menu->panels.customize.paint.decale.decalPaint; }
  engine::Toggle& DecalToggle(const char* name) {
    return Widget<engine::Toggle>(kPanel + "Decal/Camera/" + name);
  }
  // Opens the decal tab once the camera has reached the customize view.
  void EnterDecalTab() {
    Open(Panels::customize);
    // Three seconds are 180 frames, enough for the camera to arrive. Entering decal mode while it
    // still glides locks the camera toggles, and the tests that use this helper need them usable.
    // A failed ASSERT here leaves only the helper, not the calling test.
    Seconds(3);
    ASSERT_FALSE(Camera().isMovingToPreset());
    OpenTab("Decal");
    ASSERT_TRUE(menu->DecalMode);
  }
};

// Walks the rim, body and glass sections in turn on one vehicle. Each step edits a single widget
// and then checks that the fields set before it are still there, since a handler that sent
// defaults for the rest would wipe them.
TEST_F(PaintTest, PaintHandlersApplyTheFieldsEditedInThisVisit) {
  Open(Panels::customize);
  OpenTab("Paint");
  // Rims first: pattern 3 with matcap 0 and reflection 0, nothing else being set yet.
  Widget<engine::Toggle>(kPanel + "Paint/Sections/Rim").set_isOn(true);
  Widget<engine::ColorPicker>(kPanel + "Paint/Rim/Color").set_color({0, 1, 0, 1});
  Click(kPanel + "Paint/Rim/Patterns/Carbon");
  // The reference stays good through the whole test because only tabs change after this point. A
  // panel switch rebuilds the displayed vehicle, so other tests call Vehicle() again instead.
  const VehicleProperties& v = Vehicle();
  EXPECT_EQ(v.rimPattern, 3);
  EXPECT_EQ(v.rimMatcap, 0);
  EXPECT_FLOAT_EQ(v.rimRef, 0);
  EXPECT_EQ(v.rimColor, (engine::Color{0, 1, 0, 1}));
  // The matcap goes from 0 to 4 while the pattern picked one click earlier stays at 3.
  Click(kPanel + "Paint/Rim/Matcaps/Chrome");
  EXPECT_EQ(v.rimPattern, 3);
  EXPECT_EQ(v.rimMatcap, 4);

  Widget<engine::Toggle>(kPanel + "Paint/Sections/Body").set_isOn(true);
  Widget<engine::ColorPicker>(kPanel + "Paint/Body/Color").set_color({1, 0, 0, 1});
  EXPECT_EQ(v.bodyColor, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(v.bodyPattern, 0);
  Widget<engine::Slider>(kPanel + "Paint/Body/Reflection").set_value(0.7f);
  EXPECT_FLOAT_EQ(v.bodyRef, 0.7f);
  Click(kPanel + "Paint/Body/Patterns/Checker");
  EXPECT_EQ(v.bodyPattern, 2);
  EXPECT_FLOAT_EQ(v.bodyRef, 0.7f);
  EXPECT_EQ(v.rimPattern, 3);  // body and rim keep their own fields

  Widget<engine::Toggle>(kPanel + "Paint/Sections/Glass").set_isOn(true);
  // One slider feeds two places: 0.3 must arrive both in glassAlpha and in the alpha channel of
  // glassColor.
  Widget<engine::Slider>(kPanel + "Paint/Glass/Alpha").set_value(0.3f);
  EXPECT_FLOAT_EQ(v.glassAlpha, 0.3f);
  EXPECT_FLOAT_EQ(v.glassColor.a, 0.3f);
  EXPECT_FLOAT_EQ(v.glassRef, 0.6f);  // from its slider, which starts at a fresh vehicle's

  // The body kit: plate and wheel style, and the rim button leads to the rim paint.
  OpenTab("BodyKit");
  EXPECT_EQ(Widget<engine::InputField>(kPanel + "BodyKit/Plate").text(), v.currrenPlate);
  Widget<engine::InputField>(kPanel + "BodyKit/Plate").SubmitText("GRV42");
  EXPECT_EQ(v.currrenPlate, "GRV42");
  EXPECT_EQ(v.vehicleBodykit.plateText->text, "GRV42");
  Click(kPanel + "BodyKit/Rims/Mesh");
  EXPECT_EQ(v.currrentwheel, 2);
  Click(kPanel + "BodyKit/Rims/PaintRims");
  Frames(2);
  EXPECT_TRUE(Find(kPanel + "Paint/Rim")->activeInTree());
}

// A refused plate has three results to check: the dialog gives the reason, the vehicle and its
// plate text keep the last accepted value, and the input field drops what was typed. GRV42 is
// submitted first so that there is an accepted value to fall back to.
TEST_F(PaintTest, APlateOtherPlayersCouldNotBeShownIsRefusedWithTheReason) {
  Open(Panels::customize);
  OpenTab("BodyKit");
  auto& plate = Widget<engine::InputField>(kPanel + "BodyKit/Plate");
  plate.SubmitText("GRV42");
  const VehicleProperties& v = Vehicle();
  struct Case {
    const char* typed;
    const char* shown;
  };
  // The message names the first offending character only: the first row also holds U+0007, U+0008
  // and a carriage return, yet U+001B is reported. The bytes E2 80 AE and E2 80 8B are the UTF-8
  // forms of U+202E and U+200B, and FF can never occur in UTF-8.
  const Case cases[] = {
      {"A\x1b[31mR\x07\x08\r", "Plate: plate must not contain control characters (U+001B)"},
      {"RTL\xe2\x80\xaeLTR", "Plate: plate must not contain text direction characters (U+202E)"},
      {"GR\xe2\x80\x8bV42", "Plate: plate must not contain invisible characters (U+200B)"},
      {"GRV\xff", "Plate: plate is not valid UTF-8 text"},
  };
  for (const Case& c : cases) {
    plate.SubmitText(c.typed);
    EXPECT_EQ(gravelon::testing::LastDialog(), c.shown);
    // The vehicle keeps the plate it had, and the field shows it again.
    EXPECT_EQ(v.currrenPlate, "GRV42");
    EXPECT_EQ(v.vehicleBodykit.plateText->text, "GRV42");
    EXPECT_EQ(plate.text(), "GRV42");
  }
}

TEST_F(PaintTest, LightsAndSmokeReachTheVehicle) {
  Open(Panels::customize);
  // Set before the tab is opened and never saved, so the police toggle can only come up on if the
  // tab is filled from the displayed vehicle and not from the profile.
  Vehicle().Set_PoliceLight(true);  // unsaved, on the vehicle now shown
  OpenTab("Lights");
  // The tab shows the vehicle's extra lights and switches the headlights on.
  EXPECT_TRUE(Widget<engine::Toggle>(kPanel + "Lights/Police").isOn());
  EXPECT_FALSE(Widget<engine::Toggle>(kPanel + "Lights/Neon").isOn());
  EXPECT_TRUE(Vehicle().controller->lowBeamHeadLightsOn());
  Widget<engine::Toggle>(kPanel + "Lights/HeadLights").set_isOn(false);
  EXPECT_FALSE(Vehicle().controller->lowBeamHeadLightsOn());

  Widget<engine::Toggle>(kPanel + "Lights/Neon").set_isOn(true);
  EXPECT_TRUE(Vehicle().neonLight);
  EXPECT_TRUE(Vehicle().vehiclePaint.lights.neon->entity().active());
  Widget<engine::Toggle>(kPanel + "Lights/Police").set_isOn(false);
  EXPECT_FALSE(Vehicle().vehiclePaint.lights.police->active());
  struct Case {
    const char* picker;
    engine::Color VehicleProperties::*field;
  };
  const engine::Color teal{0, 0.5f, 0.5f, 1};
  // The pointers to members let one loop pair each picker with the field it should write. All
  // three get the same colour, so each field is checked right after its own picker is set.
  for (const Case& c : {Case{"Lights/HeadColor", &VehicleProperties::lightColor},
                        Case{"Lights/BrakeColor", &VehicleProperties::brakeLightColor},
                        Case{"Lights/NeonColor", &VehicleProperties::neonColor}}) {
    Widget<engine::ColorPicker>(kPanel + c.picker).set_color(teal);
    EXPECT_EQ(Vehicle().*c.field, teal) << c.picker;
  }
  // The colour has to get past the stored field to the controller, which holds the headlight
  // colour in use.
  EXPECT_EQ(Vehicle().controller->headLightsColor(), teal);

  OpenTab("Smoke");
  Widget<engine::ColorPicker>(kPanel + "Smoke/Color").set_color(teal);
  EXPECT_EQ(Vehicle().smokeColor, teal);
  Widget<engine::Toggle>(kPanel + "Smoke/Preview").set_isOn(true);
  EXPECT_TRUE(Vehicle().controller->smokeEmitting());
  // The save dialog stops the smoke before it asks.
  Click(kPanel + "Save");
  EXPECT_FALSE(Vehicle().controller->smokeEmitting());
  Answer("saveVehcile", "Confirm");
  // The fallbacks are the opposite of the expected values, so a key that was never stored fails
  // the check instead of passing by default.
  EXPECT_TRUE(ProfileStore::ReadBool("NeonLight501", false));
  EXPECT_FALSE(ProfileStore::ReadBool("PoliceLight501", true));
  EXPECT_EQ(ProfileStore::ReadColor("SmokeColor501", {}), teal);
}

TEST_F(PaintTest, DecalCameraModesSetTheCameraFlags) {
  EnterDecalTab();
  struct Case {
    int value;
    bool orbit, pan;
    int mode;  // decalCameraMode after
  };
  // Mode 0 orbits, mode 1 pans, and modes 2, 3 and -1 hold the camera still. The order matters: -1
  // follows 0, so it has to clear an orbit flag that is really set, and 7 follows -1, so the
  // values expected for it are simply what -1 left behind.
  const Case cases[] = {
      {1, false, true, 1},    {2, false, false, 2}, {3, false, false, 3}, {0, true, false, 0},
      {-1, false, false, -1}, {7, false, false, -1}};  // no such mode: flags and mode stay
  for (const Case& c : cases) {
    // Gives the camera a new drift on each pass, so the zero checked below comes from this call
    // and not from an earlier one.
    Camera().dragVelocity = {5, 5, 1};
    menu->DecalCameraStatus(c.value);
    EXPECT_EQ(Camera().dragVelocity, glm::vec3(0.0f)) << c.value;  // the drift stops in any case
    EXPECT_EQ(Camera().canOrbit, c.orbit) << c.value;
    EXPECT_EQ(Camera().canPan, c.pan) << c.value;
    EXPECT_EQ(menu->decalCameraMode, c.mode) << c.value;
  }
  // The toggles choose the modes; switching the last one off is mode -1.
  DecalToggle("Size").set_isOn(true);
  EXPECT_EQ(menu->decalCameraMode, 3);
  // Switching Move on also switches Size off. Size going off must not be taken for the last toggle
  // going off, which would leave mode -1 in place of 1.
  DecalToggle("Move").set_isOn(true);
  EXPECT_EQ(menu->decalCameraMode, 1);
  EXPECT_FALSE(DecalToggle("Size").isOn());
  DecalToggle("Move").set_isOn(false);
  EXPECT_EQ(menu->decalCameraMode, -1);
  DecalToggle("Rotate").set_isOn(true);
  // The link works in the other direction too: setting mode -1 by call clears the toggle that was
  // on.
  menu->DecalCameraStatus(-1);
  for (const char* t : {"Free", "Move", "Rotate", "Size"}) EXPECT_FALSE(DecalToggle(t).isOn()) << t;
}

// Decal mode borrows the camera and the garage scenery. On entry the vertical limit goes from 60
// to 80 and the decal garage replaces the edit garage; on leaving, both go back. The test leaves
// once by tab and once by panel, as either way out must undo the same things.
TEST_F(PaintTest, LeavingDecalModeGivesTheCameraBackAndKeepsTheMode) {
  EXPECT_FLOAT_EQ(Camera().maxVerticalAngle, 60);
  EnterDecalTab();
  EXPECT_FLOAT_EQ(Camera().maxVerticalAngle, 80);
  EXPECT_TRUE(Brush().entity().active());
  EXPECT_FALSE(menu->EditGarage->active());
  EXPECT_TRUE(menu->DecalGarage->active());
  for (const char* t : {"Free", "Move", "Rotate", "Size"})
    EXPECT_TRUE(DecalToggle(t).IsInteractable()) << t;
  DecalToggle("Move").set_isOn(true);
  ASSERT_TRUE(Camera().canPan);

  OpenTab("Paint");  // another tab ends decal mode
  EXPECT_FALSE(menu->DecalMode);
  EXPECT_FALSE(Brush().entity().active());
  EXPECT_TRUE(menu->EditGarage->active());
  EXPECT_FALSE(menu->DecalGarage->active());
  EXPECT_TRUE(Camera().canOrbit);
  EXPECT_FALSE(Camera().canPan);
  EXPECT_FLOAT_EQ(Camera().maxVerticalAngle, 60);
  // The camera orbits again, but the mode number is kept at 1. It is what lets the next entry pan
  // at once without a new click on Move.
  EXPECT_EQ(menu->decalCameraMode, 1);

  // Back in decal mode the kept mode moves the camera again, as its toggle says.
  OpenTab("Decal");
  EXPECT_TRUE(DecalToggle("Move").isOn());
  EXPECT_TRUE(Camera().canPan);
  EXPECT_FALSE(Camera().canOrbit);

  // A panel switch ends it the same way.
  Open(Panels::garage);
  EXPECT_FALSE(menu->DecalMode);
  EXPECT_TRUE(Camera().canOrbit);
  EXPECT_FALSE(Camera().canPan);
  EXPECT_FLOAT_EQ(Camera().maxVerticalAngle, 60);
}

TEST_F(PaintTest, DecalModeEnteredWhileTheCameraGlidesLocksTheDecalToggles) {
  Open(Panels::customize);
  ASSERT_TRUE(Camera().isMovingToPreset());
  // Turns the toggle on without running its handler, so the check below proves that entering decal
  // mode switches it off. Only a few frames pass after the panel opens, which keeps the camera
  // gliding.
  DecalToggle("Free").SetIsOnWithoutNotify(true);
  OpenTab("Decal");
  ASSERT_TRUE(menu->DecalMode);
  for (const char* t : {"Free", "Move", "Rotate", "Size"}) {
    EXPECT_FALSE(DecalToggle(t).isOn()) << t;
    EXPECT_FALSE(DecalToggle(t).IsInteractable()) << t;
  }
}

TEST_F(PaintTest, TheBrushTakesTheChosenShapeAndTheDecalColour) {
  EnterDecalTab();
  Click(kPanel + "Decal/Brushes/Stripes");
  EXPECT_EQ(Brush().brush.texture, Widget<engine::Image>(kPanel + "Decal/Brushes/Stripes").sprite);
  Widget<engine::ColorPicker>(kPanel + "Decal/Color").set_color({0.2f, 0.4f, 0.6f, 1});
  Widget<engine::Slider>(kPanel + "Decal/Alpha").set_value(0.5f);
  // A frame runs before the check, so the brush may pick the colour up in its update. Red, green
  // and blue come from the picker, and the alpha slider's 0.5 replaces the picker's alpha of 1.
  Frames(1);
  EXPECT_EQ(Brush().brush.color, (engine::Color{0.2f, 0.4f, 0.6f, 0.5f}));
  // Outside decal mode the brush keeps its colour.
  OpenTab("Power");
  Widget<engine::Slider>(kPanel + "Decal/Alpha").set_value(0.9f);
  Frames(1);
  EXPECT_FLOAT_EQ(Brush().brush.color.a, 0.5f);
}

TEST_F(PaintTest, TheRiderTakesEachChoiceAndItsDialogSavesOrRestoresThem) {
  const std::string rider = "Canvas/Panels/Driver/Rider/";
  gravelon::CustomizedCharacter& skin = *menu->DriverSkin;
  Open(Panels::driver);
  EXPECT_TRUE(Widget<engine::Toggle>(rider + "Skin/Light").isOn());
  EXPECT_TRUE(Widget<engine::Toggle>(rider + "Hat/None").isOn());
  struct Case {
    const char* toggle;
    int gravelon::CustomizedCharacter::*field;
    int value;
  };
  // Each toggle writes one clothing number to its own field. The hat parts are an array counted
  // from 0, so Hat 2, the cap, shows the part at index 1, as checked after the loop.
  const Case cases[] = {{"Skin/Dark", &gravelon::CustomizedCharacter::Skin, 3},
                        {"Eyewear/Goggles", &gravelon::CustomizedCharacter::Eyewear, 2},
                        {"Hat/Cap", &gravelon::CustomizedCharacter::Hat, 2},
                        {"Top/Hoodie", &gravelon::CustomizedCharacter::Top, 2},
                        {"Bottom/Jeans", &gravelon::CustomizedCharacter::Bottom, 1},
                        {"Shoes/RacingShoes", &gravelon::CustomizedCharacter::Shoes, 3}};
  for (const Case& c : cases) {
    Widget<engine::Toggle>(rider + c.toggle).set_isOn(true);
    EXPECT_EQ(skin.*c.field, c.value) << c.toggle;
  }
  EXPECT_TRUE(skin.characterParts.head.Hat[1]->active());

  Click("Canvas/Panels/Driver/Save");
  EXPECT_EQ(Widget<engine::Text>("Canvas/Notifications/saveSkin/Window/Title").text, "SAVE SKIN");
  EXPECT_EQ(Widget<engine::Text>("Canvas/Notifications/saveSkin/Window/Message").text,
            "SAVE CHANGES ?");
  Answer("saveSkin", "Confirm");
  EXPECT_EQ(ProfileStore::ReadInt("Hat", -1), 2);
  EXPECT_EQ(ProfileStore::ReadInt("Shoes", -1), 3);

  // A second change after the save gives the dialog something to discard. Close has to bring back
  // the number, the visible part and, some frames later, the toggles, while the profile keeps its
  // 2.
  Widget<engine::Toggle>(rider + "Hat/Helmet").set_isOn(true);
  Click("Canvas/Panels/Driver/Save");
  Answer("saveSkin", "Close");  // don't save: the stored clothes come back
  EXPECT_EQ(skin.Hat, 2);
  EXPECT_TRUE(skin.characterParts.head.Hat[1]->active());
  EXPECT_FALSE(skin.characterParts.head.Hat[0]->active());
  EXPECT_EQ(ProfileStore::ReadInt("Hat", -1), 2);
  Frames(3);
  EXPECT_TRUE(Widget<engine::Toggle>(rider + "Hat/Cap").isOn());  // and the rows follow
  EXPECT_FALSE(Widget<engine::Toggle>(rider + "Hat/Helmet").isOn());
}

}  // namespace
}  // namespace customize_test
