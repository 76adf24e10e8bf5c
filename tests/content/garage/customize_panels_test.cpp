// The customize and driver panels as the garage builds them: every control the menu
// works on exists, and the choice rows match the catalogues they choose from.
#include <gtest/gtest.h>

#include "content/vehicles/vehicle_sound_assets.h"
#include "garage/customize_test_support.h"
#include "vehicles/customized_character.h"

namespace customize_test {
namespace {

// Only the presence of the controls and the sizes of the rows are compared here. A row with the
// right number of entries in the wrong order still passes.
TEST_F(CustomizeTest, EveryControlIsBuiltAndEveryChoiceRowMatchesItsCatalogue) {
  const auto& c = menu->panels.customize;
  const auto& power = c.tuningPower;
  const auto& w = c.tuningWheels;
  const auto& p = c.paint;
  // Sliders, buttons, toggles, inputs and pickers have unrelated types, so their addresses are
  // collected as const void* and are compared with null, not used. A control added to the panels
  // is checked once it is listed here too.
  const void* controls[] = {power.powerSliders.enigne,
                            power.powerSliders.brake,
                            power.powerSliders.charger,
                            power.powerSliders.topspeed,
                            power.powerButtons.enigne,
                            power.powerButtons.brake,
                            power.powerButtons.charger,
                            power.powerButtons.topspeed,
                            w.wheelsSliders.FrontSuspension,
                            w.wheelsSliders.RearSuspension,
                            w.wheelsSliders.FrontCamber,
                            w.wheelsSliders.RearCamber,
                            w.wheelsSliders.FrontOffset,
                            w.wheelsSliders.RearOffset,
                            w.wheelsSliders.FrontWidthSize,
                            w.wheelsSliders.RearWidthSize,
                            w.wheelsSliders.FrontHightSize,
                            w.wheelsSliders.RearHightSize,
                            w.wheelsToggles.Suspension,
                            w.wheelsToggles.Camber,
                            w.wheelsToggles.Offset,
                            w.wheelsToggles.WidthSize,
                            w.wheelsToggles.HightSize,
                            c.bodyKit.plateInput,
                            c.bodyKit.haveRim,
                            c.bodyKit.Rims,
                            c.bodyKit.haveBodyColor,
                            c.bodyKit.haveGlassColor,
                            p.colorPickerBody,
                            p.colorPickerGlass,
                            p.colorPickerRim,
                            p.colorPickerLights,
                            p.colorPickerBrakeLights,
                            p.colorPickerNeonLights,
                            p.colorPickerSmoke,
                            p.BodyRef,
                            p.GlassRef,
                            p.RimRef,
                            p.GlassAlpha,
                            p.neonLight,
                            p.policeLight,
                            p.decale.decalPaint,
                            p.decale.Move,
                            p.decale.Free,
                            p.decale.Rotate,
                            p.decale.Size,
                            p.decale.colorPicker,
                            p.decale.Alpha};
  // A failure prints just the index, counted from 0 down the list: "control 4" is
  // power.powerButtons.enigne. EXPECT keeps the loop going, so one run names each control that is
  // null.
  for (std::size_t i = 0; i < std::size(controls); ++i)
    EXPECT_NE(controls[i], nullptr) << "control " << i;

  // The four engine rows have no entry for none, so their sizes equal the catalogue's exactly, one
  // row per vehicle class.
  const auto& sounds = content::vehicles::SoundCatalogue();
  const auto& s = c.tuningSounds;
  EXPECT_EQ(s.enignes.bike.size(), sounds.enignes.bike.size());
  EXPECT_EQ(s.enignes.car.size(), sounds.enignes.car.size());
  EXPECT_EQ(s.enignes.sport.size(), sounds.enignes.sport.size());
  EXPECT_EQ(s.enignes.heavy.size(), sounds.enignes.heavy.size());
  // Accessories lead with the choice of none.
  EXPECT_EQ(s.charger.size(), sounds.turbochargers.size() + 1);
  EXPECT_EQ(s.gearboxes.size(), sounds.gearboxes.size() + 1);
  EXPECT_EQ(s.shifting.size(), sounds.shifting.size() + 1);
  EXPECT_EQ(s.muffler.size(), sounds.mufflerCrackles.size() + 1);
  // Horns are the exception among the accessories: there is no choice of none, so no 1 is added.
  EXPECT_EQ(s.horns.size(), sounds.horns.size());
  // These two counts are written out instead of read from a catalogue, so adding or removing a
  // mode type or option means changing the numbers here.
  EXPECT_EQ(c.tuningMode.type.size(), 5u);
  EXPECT_EQ(c.tuningMode.options.size(), 8u);

  // The driver rows are measured against the parts of the menu's own character. A skin must be
  // worn, so that row matches exactly; the other rows have one entry more, so three hats in the
  // parts need four entries in the row.
  const auto& parts = menu->DriverSkin->characterParts;
  const auto& d = c.driver;
  EXPECT_EQ(d.skins.size(), parts.skins.size());
  EXPECT_EQ(d.eyewears.size(), parts.head.Eyewear.size() + 1);
  EXPECT_EQ(d.hats.size(), parts.head.Hat.size() + 1);
  EXPECT_EQ(d.bodys.size(), parts.body.Top.size() + 1);
  EXPECT_EQ(d.bottoms.size(), parts.body.Bottoms.size() + 1);
  EXPECT_EQ(d.shoes.size(), parts.foot.Shoes.size() + 1);
}

TEST_F(CustomizeTest, EachTabButtonShowsItsOwnPageAndThePanelOpensOnTheFirst) {
  const char* tabs[] = {"Power", "Wheels", "Sounds", "Mode", "BodyKit",
                        "Paint", "Lights", "Smoke",  "Decal"};
  Open(Panels::customize);
  const auto& pages = menu->panels.customize.SubPanels;
  // The loops below index pages by tab number, so a wrong count has to end the test here instead
  // of reading past the end.
  ASSERT_EQ(pages.size(), std::size(tabs));
  for (std::size_t t = 0; t < std::size(tabs); ++t) {
    OpenTab(tabs[t]);
    // Checks every page for each tab, so a page left on from the tab before fails as well. For
    // "Sounds", t is 2 and pages[2] alone may be active.
    for (std::size_t i = 0; i < pages.size(); ++i)
      EXPECT_EQ(pages[i]->active(), i == t) << tabs[t] << " shows " << pages[i]->name;
    // Ties position to name: SubPanels must keep the order of the tabs array.
    EXPECT_EQ(pages[t]->name, tabs[t]);
  }
  // The loop ended on "Decal", the last page. Leaving for the garage and coming back must
  // therefore switch pages, which is why the last page is checked along with the first.
  Open(Panels::garage);
  Open(Panels::customize);
  EXPECT_TRUE(pages[0]->active());
  EXPECT_FALSE(pages.back()->active());
}

}  // namespace
}  // namespace customize_test
