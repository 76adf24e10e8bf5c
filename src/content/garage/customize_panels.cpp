// The customize panel with its tabs (power, wheels, sounds, mode, body kit, paint,
// lights, smoke, decal) and the driver panel with the rider's choices. Every tab is a
// sub-panel with a button in the tab bar; opening a tab fills its controls from the
// displayed vehicle (or the rider).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "content/garage/decal_brushes.h"
#include "content/garage/garage_panels.h"
#include "content/named_child.h"
#include "content/ui_builder.h"
#include "content/vehicles/paint_assets.h"
#include "content/vehicles/vehicle_sound_assets.h"
#include "content/vehicles/wheel_styles.h"
#include "engine/material.h"
#include "engine/render/renderer.h"
#include "engine/sequence.h"
#include "garage/decale_paint.h"
#include "garage/tab_fill.h"
#include "platform/painting/decal_hit_emitter.h"
#include "vehicles/customized_character.h"
#include "vehicles/vehicle_properties.h"

namespace content::garage {

using engine::Entity;
using gravelon::MainMenu;
using gravelon::TabFill;
using gravelon::Toggles;
namespace ui = content::ui;

namespace {

// Sets just the two tab button colours. The caller supplies `fill`, `watch` and, where the page
// has a tab, `tabButton`.
TabFill& AddTabFill(Entity& page) {
  auto& hook = page.Add<TabFill>();
  hook.litColor = ui::kAccent;
  hook.idleColor = ui::kButton;
  return hook;
}

// Object names from display names: "Five Spoke" -> "FiveSpoke".
std::string Compact(const std::string& label) {
  std::string out;
  for (char c : label)
    if (c != ' ') out += c;
  return out;
}

// With "None" in front, a label's position equals its number; without it, the position is the
// number less one. A count of 2 gives None, 1, 2 or just 1, 2.
std::vector<std::string> Numbered(int count, bool withNone) {
  std::vector<std::string> labels;
  if (withNone) labels.push_back("None");
  for (int i = 1; i <= count; ++i) labels.push_back(std::to_string(i));
  return labels;
}

// The tab pages sit at the right, beside the vehicle; the camera is free on the left.
constexpr ui::Rect kPage{{1, 0.5f}, {-250, -60}, {480, 520}};
// Repeats the width written in `kPage`. The rows are laid out from this value, so the two have to
// be changed together.
constexpr float kPageWidth = 480;

// Rows run downward from the page's top edge, 46 apart: row 0 lies at -34, row 3 at -172 and row 8
// at -402.
float RowY(int row) { return -34.0f - 46.0f * row; }

// The x position is the middle of the page measured from its left edge, so the caption leaves 10
// units free on either side.
engine::Text& Caption(Entity& parent, const std::string& name, const std::string& text, float y) {
  return ui::Label(parent, name, text, {{0, 1}, {kPageWidth / 2, y}, {kPageWidth - 20, 30}}, 18,
                   engine::TextAnchor::MiddleLeft);
}

// A labelled row of toggles, one choice each; `chosen` gets the position of the one
// switched on. Without a group the row keeps its own.
Toggles ChoiceRow(Entity& page, const std::string& name, const std::string& title, float y,
                  const std::vector<std::string>& labels, engine::ToggleGroup* group,
                  std::function<void(int)> chosen) {
  auto& row = ui::Node(page, name, {{0, 1}, {kPageWidth / 2, y}, {kPageWidth - 20, 40}});
  if (!group) group = &row.Add<engine::ToggleGroup>();
  ui::Label(row, "Label", title, {{0, 0.5f}, {50, 0}, {100, 36}}, 17,
            engine::TextAnchor::MiddleLeft);
  Toggles toggles;
  // The space right of the title is shared equally. Four labels get (460 - 104) / 4 = 89 each, so
  // the first is centred at 148.5 and drawn 83 wide. Taking at least 1 as the count avoids a
  // division by zero for an empty list.
  const float left = 104, width = (kPageWidth - 20 - left) /
                                  static_cast<float>(std::max<std::size_t>(labels.size(), 1));
  for (std::size_t i = 0; i < labels.size(); ++i) {
    auto& t = ui::Toggle(
        row, Compact(labels[i]), labels[i],
        {{0, 0.5f}, {left + width * (static_cast<float>(i) + 0.5f), 0}, {width - 6, 36}}, group);
    const int index = static_cast<int>(i);
    // When the choice moves, the toggle that goes off reports too; ignoring it means `chosen`
    // hears about the new position alone.
    t.onValueChanged.AddListener([chosen, index](bool on) {
      if (on) chosen(index);
    });
    // The returned order matches the numbers passed to `chosen`, so an entry in the list and an
    // index from the handler mean the same choice.
    toggles.push_back(&t);
  }
  return toggles;
}

// A labelled slider whose handler receives the slider itself.
engine::Slider& LabelledSlider(Entity& parent, const std::string& name, const std::string& title,
                               float y, float min, float max, float value,
                               std::function<void(engine::Slider*)> changed) {
  ui::Label(parent, name + "Label", title, {{0, 1}, {70, y}, {120, 30}}, 17,
            engine::TextAnchor::MiddleLeft);
  auto& s = ui::Slider(parent, name, {{0, 1}, {300, y}, {300, 18}}, min, max, value);
  // The event delivers a float, but the menu's handlers take the slider. The listener belongs to
  // that same slider, so the captured pointer is good whenever it runs.
  engine::Slider* self = &s;
  s.onValueChanged.AddListener([changed, self](float) { changed(self); });
  return s;
}

// A row of small buttons, one per choice.
void ButtonRow(Entity& parent, const std::string& name, const std::string& title, float y,
               const std::vector<std::string>& labels, std::function<void(int)> pressed) {
  // Unlike `ChoiceRow` this holds no selection and returns nothing, so pressing the same button
  // twice calls `pressed` twice.
  auto& row = ui::Node(parent, name, {{0, 1}, {kPageWidth / 2, y}, {kPageWidth - 20, 40}});
  ui::Label(row, "Label", title, {{0, 0.5f}, {50, 0}, {100, 36}}, 17,
            engine::TextAnchor::MiddleLeft);
  const float left = 104, width = (kPageWidth - 20 - left) /
                                  static_cast<float>(std::max<std::size_t>(labels.size(), 1));
  for (std::size_t i = 0; i < labels.size(); ++i) {
    const int index = static_cast<int>(i);
    auto& b =
        ui::Button(row, Compact(labels[i]), labels[i],
                   {{0, 0.5f}, {left + width * (static_cast<float>(i) + 0.5f), 0}, {width - 6, 36}},
                   [pressed, index] { pressed(index); });
    // The label is found by its child name, so this depends on `ui::Button` calling its text
    // object "Text".
    Child(b.entity(), "Text").Get<engine::Text>()->fontSize = 13;
  }
}

// The start colour is set silently and before the listener is attached, so building a picker does
// not repaint anything. `changed` receives no colour; the picker is returned so that the caller
// can store it where the handler can find it.
engine::ColorPicker& Picker(Entity& parent, const std::string& name, const ui::Rect& rect,
                            std::function<void()> changed,
                            engine::Color start = engine::Color::white()) {
  auto& p = ui::ColorPicker(parent, name, rect);
  p.SetColorWithoutNotify(start);
  p.onValueChanged.AddListener([changed](engine::Color) { changed(); });
  return p;
}

// Turns the vehicle's address into a number that differs when another vehicle is displayed. It is
// an identity and nothing more: changing parts or paint on the same vehicle leaves it as it was.
std::uintptr_t VehicleShown(const MainMenu& menu) {
  return reinterpret_cast<std::uintptr_t>(menu.CurrentVehicle);
}

// Tabs of a panel: pages in `record.SubPanels` and their buttons in a bar.
struct TabBar {
  MainMenu& menu;
  // A page's position in this list is its tab index, and the buttons remember that number, so
  // pages may be appended but not reordered or removed.
  std::vector<Entity*>& pages;
  Entity& bar;
  Entity& root;
  // Centre of the next button. Nine tabs at a step of 130 run from -520 to 520 and so sit evenly
  // around the middle of the 1200 wide bar.
  float x = -520;

  // Creates the page, its button and its fill hook together and returns the page for a builder to
  // populate. `fill` may be empty and set on the hook later, which is needed when it refers to
  // controls that do not exist yet.
  Entity& Add(const std::string& name, const std::string& label, std::function<void()> fill) {
    auto& page = ui::Panel(root, name, kPage).entity();
    const int index = static_cast<int>(pages.size());
    pages.push_back(&page);
    // The `TabBar` is a local of the function that builds the panel, while the button lives on. It
    // therefore captures pointers to the menu and the page list instead of `this`.
    MainMenu* m = &menu;
    std::vector<Entity*>* all = &pages;
    auto& button = ui::Button(bar, name, label, {{0.5f, 0.5f}, {x, 0}, {124, 44}},
                              [m, all, index] { Open(*m, *all, index); });
    x += 130;
    auto& hook = AddTabFill(page);
    hook.fill = std::move(fill);
    hook.watch = [m] { return VehicleShown(*m); };
    hook.tabButton = button.entity().Get<engine::Image>();
    // The first page added starts visible, which gives `Open` the one active page it expects to
    // switch away from.
    page.SetActive(index == 0);
    return page;
  }

  // Shows one tab. Decal mode belongs to the decal tab and ends when another opens.
  static void Open(MainMenu& menu, std::vector<Entity*>& pages, int index) {
    // The range is tested before the list is indexed. Pressing the tab that is already showing
    // returns here, so it does not end decal mode.
    if (index < 0 || index >= static_cast<int>(pages.size()) || pages[index]->active()) return;
    // This has to come before the pages are switched. The decal page's `fill` enters the mode, and
    // leaving it afterwards could undo that when the decal tab is the one being opened.
    menu.ExitDecalMode();
    for (std::size_t i = 0; i < pages.size(); ++i)
      pages[i]->SetActive(static_cast<int>(i) == index);
  }
};

void BuildPowerTab(Entity& page, MainMenu& menu) {
  auto& power = menu.panels.customize.tuningPower;
  struct Row {
    const char* name;
    const char* label;
    engine::Slider** slider;
    engine::Button** button;
  };
  // The row's position is the number sent to `ConfirmBuyTuningPower`, so reordering the table
  // changes which upgrade a button buys. The slider and button entries are addresses of fields in
  // the menu's record, which the loop fills in.
  const Row rows[] = {
      {"Engine", "ENGINE", &power.powerSliders.enigne, &power.powerButtons.enigne},
      {"Brake", "BRAKE", &power.powerSliders.brake, &power.powerButtons.brake},
      {"Turbo", "TURBO", &power.powerSliders.charger, &power.powerButtons.charger},
      {"TopSpeed", "TOP SPEED", &power.powerSliders.topspeed, &power.powerButtons.topspeed},
  };
  Caption(page, "Title", "UPGRADES  (1000 EACH, 5 LEVELS)", RowY(0));
  for (int i = 0; i < 4; ++i) {
    // Rows are 90 apart because each holds a label with a slider below it. From `RowY(1)` = -80
    // they go to -170, -260 and -350.
    const float y = RowY(1) - 90.0f * i;
    ui::Label(page, std::string(rows[i].name) + "Label", rows[i].label,
              {{0, 1}, {80, y}, {140, 30}}, 20, engine::TextAnchor::MiddleLeft);
    // Clear of the BUY button at its right.
    auto& s =
        ui::Slider(page, rows[i].name, {{0, 1}, {80 + 120, y - 34}, {240, 16}}, 0, 5, 0, true);
    s.interactable = false;  // shows the level; only buying raises it
    *rows[i].slider = &s;
    *rows[i].button = &ui::Button(page, std::string(rows[i].name) + "Buy", "BUY",
                                  {{1, 1}, {-70, y - 16}, {110, 48}},
                                  [&menu, i] { menu.ConfirmBuyTuningPower(i); });
    (*rows[i].button)->entity().Get<engine::Image>()->color = ui::kAccent;
  }
}

// Builds five pairs of front and rear sliders in one shared area, with a row of toggles that
// decides which pair is visible. The differences between the kinds are held in a table, so a new
// kind needs an entry there, the two loop limits raised and room in the toggle row.
void BuildWheelsTab(Entity& page, MainMenu& menu) {
  auto& wheels = menu.panels.customize.tuningWheels;
  auto& sl = wheels.wheelsSliders;
  auto& tg = wheels.wheelsToggles;
  using Handler = void (MainMenu::*)(engine::Slider*);
  // `toggle`, `front` and `rear` point at fields of the menu's record that receive the created
  // controls. The handlers are member pointers, invoked on the menu with the slider that moved.
  struct Kind {
    const char* name;
    const char* label;
    engine::Toggle** toggle;
    engine::Slider** front;
    engine::Slider** rear;
    Handler onFront, onRear;
    float min, max, start;
  };
  // Camber sliders move in tenths of the camber angle (degrees), offset sliders in the
  // negated offset (metres); the handlers map them.
  const Kind kinds[] = {
      {"Suspension", "SUSP", &tg.Suspension, &sl.FrontSuspension, &sl.RearSuspension,
       &MainMenu::SetFrontSuspensionDistancesBySlider,
       &MainMenu::SetRearSuspensionDistancesBySlider, 0.05f, 0.4f, 0.2f},
      {"Camber", "CAMBER", &tg.Camber, &sl.FrontCamber, &sl.RearCamber,
       &MainMenu::SetFrontCambersBySlider, &MainMenu::SetRearCambersBySlider, -1, 1, 0},
      {"Offset", "OFFSET", &tg.Offset, &sl.FrontOffset, &sl.RearOffset,
       &MainMenu::SetFrontOffsetBySlider, &MainMenu::SetRearOffsetBySlider, -0.3f, 0.3f, 0},
      {"WidthSize", "WIDTH", &tg.WidthSize, &sl.FrontWidthSize, &sl.RearWidthSize,
       &MainMenu::SetFrontWidthSizeBySlider, &MainMenu::SetRearWidthSizeBySlider, 0.6f, 1.6f, 1},
      {"HightSize", "HEIGHT", &tg.HightSize, &sl.FrontHightSize, &sl.RearHightSize,
       &MainMenu::SetFrontHightSizeBySlider, &MainMenu::SetRearHightSizeBySlider, 0.8f, 1.3f, 1},
  };
  auto& tabs = ui::Node(page, "Tabs", {{0, 1}, {kPageWidth / 2, RowY(0)}, {kPageWidth - 20, 40}});
  auto& group = tabs.Add<engine::ToggleGroup>();
  // Collected completely before any listener is attached, because each listener takes a copy of
  // this list. Attached inside the first loop, the first toggle would know one pair and could not
  // hide the other four.
  std::vector<Entity*> groups;
  for (int k = 0; k < 5; ++k) {
    const Kind& kind = kinds[k];
    auto& t =
        ui::Toggle(tabs, kind.name, kind.label, {{0, 0.5f}, {46 + 92.0f * k, 0}, {88, 36}}, &group);
    *kind.toggle = &t;
    // The five nodes have the same rectangle, so two active at once would draw over each other.
    // The first is left on to match the toggle marked on below.
    auto& sliders = ui::Node(page, kind.name, {{0, 1}, {kPageWidth / 2, -170}, {kPageWidth, 200}});
    groups.push_back(&sliders);
    *kind.front = &LabelledSlider(sliders, "Front", "FRONT", -40, kind.min, kind.max, kind.start,
                                  [&menu, h = kind.onFront](engine::Slider* s) { (menu.*h)(s); });
    *kind.rear = &LabelledSlider(sliders, "Rear", "REAR", -110, kind.min, kind.max, kind.start,
                                 [&menu, h = kind.onRear](engine::Slider* s) { (menu.*h)(s); });
    sliders.SetActive(k == 0);
    t.SetIsOnWithoutNotify(k == 0);
  }
  // The tab toggles only choose which pair of sliders shows.
  for (int k = 0; k < 5; ++k)
    (*kinds[k].toggle)->onValueChanged.AddListener([groups, k](bool on) {
      // The toggle coming on handles the whole switch, hiding the other pairs as well, so the off
      // event needs no action.
      if (on)
        for (std::size_t i = 0; i < groups.size(); ++i)
          groups[i]->SetActive(static_cast<int>(i) == k);
    });
}

void BuildSoundsTab(Entity& page, MainMenu& menu) {
  auto& sounds = menu.panels.customize.tuningSounds;
  const auto& catalogue = content::vehicles::SoundCatalogue();
  const auto count = [](const auto& list) { return static_cast<int>(list.size()); };
  // One engine at a time across the four families.
  auto& engines = page.Add<engine::ToggleGroup>();
  using Handler = void (MainMenu::*)(int);
  // Wraps a member function as a row callback. `h` is copied into the inner lambda because the
  // parameter is gone once `bind` returns.
  auto bind = [&menu](Handler h) { return [&menu, h](int i) { (menu.*h)(i); }; };
  // The four engine rows share one group but count separately. The third button in the CAR row
  // calls `SetCarEngineSound(2)`, whatever the other rows contain.
  sounds.enignes.bike =
      ChoiceRow(page, "Bike", "BIKE", RowY(0), Numbered(count(catalogue.enignes.bike), false),
                &engines, bind(&MainMenu::SetBikeEngineSound));
  sounds.enignes.car =
      ChoiceRow(page, "Car", "CAR", RowY(1), Numbered(count(catalogue.enignes.car), false),
                &engines, bind(&MainMenu::SetCarEngineSound));
  sounds.enignes.sport =
      ChoiceRow(page, "Sport", "SPORT", RowY(2), Numbered(count(catalogue.enignes.sport), false),
                &engines, bind(&MainMenu::SetSportEngineSound));
  sounds.enignes.heavy =
      ChoiceRow(page, "Heavy", "HEAVY", RowY(3), Numbered(count(catalogue.enignes.heavy), false),
                &engines, bind(&MainMenu::SetHeavyEngineSound));
  // Accessories: position 0 is no sound, and the handlers take position - 1.
  auto accessory = [&menu](Handler h) {
    return [&menu, h](int position) { (menu.*h)(position - 1); };
  };
  // Passing no group gives this row its own, so it is chosen independently of the engine. "None"
  // sends -1 and the button "1" sends 0, the first catalogue entry.
  sounds.charger =
      ChoiceRow(page, "Turbo", "TURBO", RowY(4), Numbered(count(catalogue.turbochargers), true),
                nullptr, accessory(&MainMenu::SetTurboChargerSound));
  sounds.gearboxes =
      ChoiceRow(page, "Gearbox", "GEARBOX", RowY(5), Numbered(count(catalogue.gearboxes), true),
                nullptr, accessory(&MainMenu::SetGearboxSound));
  sounds.shifting =
      ChoiceRow(page, "Shifting", "SHIFTING", RowY(6), Numbered(count(catalogue.shifting), true),
                nullptr, accessory(&MainMenu::SetShiftingSound));
  sounds.muffler = ChoiceRow(page, "Muffler", "MUFFLER", RowY(7),
                             Numbered(count(catalogue.mufflerCrackles), true), nullptr,
                             accessory(&MainMenu::SetMufflerSound));
  // The horn row has no "None", so its positions already match the catalogue and go through `bind`
  // without the subtraction.
  sounds.horns = ChoiceRow(page, "Horn", "HORN", RowY(8), Numbered(count(catalogue.horns), false),
                           nullptr, bind(&MainMenu::SetHornSound));
}

void BuildModeTab(Entity& page, MainMenu& menu) {
  auto& mode = menu.panels.customize.tuningMode;
  Caption(page, "TypeLabel", "HANDLING", RowY(0));
  auto& types = ui::Node(page, "Type", {{0, 1}, {kPageWidth / 2, RowY(1)}, {kPageWidth - 20, 40}});
  auto& group = types.Add<engine::ToggleGroup>();
  // The position in this list is the number given to `SetModeType`, and the labels are matched to
  // the names by position alone.
  const char* typeNames[] = {"Racing", "Drift", "SemiArcade", "Simulator", "Fun"};
  const char* typeLabels[] = {"RACING", "DRIFT", "ARCADE", "SIMULATOR", "FUN"};
  for (int i = 0; i < 5; ++i) {
    auto& t = ui::Toggle(types, typeNames[i], typeLabels[i],
                         {{0, 0.5f}, {46 + 92.0f * i, 0}, {88, 36}}, &group);
    t.onValueChanged.AddListener([&menu, i](bool on) {
      if (on) menu.SetModeType(i);
    });
    // The toggles are appended to the menu's record, here and for the options below, so building
    // this tab twice for one menu would leave stale entries in front of the new ones.
    mode.type.push_back(&t);
  }
  Caption(page, "OptionsLabel", "ASSISTS", RowY(3));
  auto& options =
      ui::Node(page, "Options", {{0, 1}, {kPageWidth / 2, RowY(4) - 70}, {kPageWidth - 20, 180}});
  // Names and labels are parallel arrays, and the order also fixes each toggle's place in
  // `mode.options`. `SetModeOption` is told neither which toggle changed nor its value.
  const char* optionNames[] = {
      "ABS", "ESP", "TCS", "NOS", "Turbo", "SteeringHelper", "TractionHelper", "ExhaustFlame"};
  const char* optionLabels[] = {"ABS",   "ESP",           "TCS",           "NITRO",
                                "TURBO", "STEERING HELP", "TRACTION HELP", "EXHAUST FLAME"};
  for (int i = 0; i < 8; ++i) {
    // Fills two columns row by row. Entry 5, the steering helper, gets column 1 and row 2, which
    // puts it at x = 345, y = -110.
    auto& t = ui::Toggle(options, optionNames[i], optionLabels[i],
                         {{0, 1}, {115 + 230.0f * (i % 2), -22 - 44.0f * (i / 2)}, {220, 38}});
    // Any one change sends all eight.
    t.onValueChanged.AddListener([&menu](bool) { menu.SetModeOption(); });
    mode.options.push_back(&t);
  }
}

// `paintRims` is passed in because the button has to open a different tab, which this page knows
// nothing about.
void BuildBodyKitTab(Entity& page, MainMenu& menu, std::function<void()> paintRims) {
  auto& kit = menu.panels.customize.bodyKit;
  Caption(page, "PlateLabel", "NUMBER PLATE", RowY(0));
  kit.plateInput =
      &ui::InputField(page, "Plate", {{0, 1}, {kPageWidth / 2, RowY(1)}, {300, 44}}, "PLATE", 10);
  // Listens for the end of editing, so the plate is applied once when the player finishes and not
  // on every keystroke. The text itself is not forwarded.
  kit.plateInput->onEndEdit.AddListener([&menu](const std::string&) { menu.SetPlateStyle(); });

  // The rim controls: only cars change wheels.
  auto& rims = ui::Node(page, "Rims", {{0, 1}, {kPageWidth / 2, -260}, {kPageWidth, 240}});
  kit.Rims = &rims;
  ui::Label(rims, "Title", "WHEELS", {{0, 1}, {kPageWidth / 2, -20}, {kPageWidth - 20, 30}}, 18,
            engine::TextAnchor::MiddleLeft);
  const auto& styles = content::vehicles::WheelStyles();
  for (std::size_t i = 0; i < styles.size(); ++i) {
    const int index = static_cast<int>(i);
    // Three styles per row: style 4 lands in column 1 of row 1, at x = 240, y = -118. The PAINT
    // RIMS button at -190 leaves room for two rows, so a seventh style would need the layout
    // changed.
    ui::Button(rims, Compact(styles[i].name), styles[i].name,
               {{0, 1}, {85 + 155.0f * (i % 3), -66 - 52.0f * (i / 3)}, {148, 44}},
               [&menu, index] { menu.SetWheelStyle(index); });
  }
  kit.haveRim = &ui::Button(rims, "PaintRims", "PAINT RIMS",
                            {{0, 1}, {kPageWidth / 2, -190}, {220, 44}}, std::move(paintRims));
}

// One paint section: colour, patterns and matcaps (body and rims), reflection.
struct PaintSection {
  engine::ColorPicker* color = nullptr;
  engine::Slider* reflection = nullptr;
};

// Body and rims get identical controls, and the four member pointers decide which part of the
// vehicle they act on. The caller stores the returned pointers in the menu's record.
PaintSection BuildPaintSection(Entity& section, MainMenu& menu, void (MainMenu::*style)(),
                               void (MainMenu::*pattern)(int), void (MainMenu::*matcap)(int),
                               void (MainMenu::*reflection)()) {
  PaintSection out;
  out.color = &Picker(section, "Color", {{0, 1}, {100, -105}, {180, 160}},
                      [&menu, style] { (menu.*style)(); });
  std::vector<std::string> patterns, matcaps;
  // Button order follows the asset sets, so the index sent to the handler is a position in the
  // set. Entries are dereferenced directly and must not be null.
  for (const auto& t : content::vehicles::PatternSet()) patterns.push_back(t->name());
  for (const auto& m : content::vehicles::MatcapSet()) matcaps.push_back(m.matCap->name());
  ButtonRow(section, "Patterns", "PATTERN", -215, patterns,
            [&menu, pattern](int i) { (menu.*pattern)(i); });
  ButtonRow(section, "Matcaps", "FINISH", -261, matcaps,
            [&menu, matcap](int i) { (menu.*matcap)(i); });
  // Starts at 0 like the reflection the menu applies until the slider is moved.
  out.reflection = &LabelledSlider(section, "Reflection", "REFLECTION", -311, 0, 1, 0,
                                   [&menu, reflection](engine::Slider*) { (menu.*reflection)(); });
  return out;
}

// Returns the rim toggle through `rimSection`, because a button on the body kit page switches it
// on. The three sections overlap, and their toggles keep one visible.
void BuildPaintTab(Entity& page, MainMenu& menu, engine::Toggle*& rimSection) {
  auto& paint = menu.panels.customize.paint;
  auto& kit = menu.panels.customize.bodyKit;
  auto& bar =
      ui::Node(page, "Sections", {{0, 1}, {kPageWidth / 2, RowY(0)}, {kPageWidth - 20, 40}});
  auto& group = bar.Add<engine::ToggleGroup>();
  auto& body = ui::Node(page, "Body", {{0, 1}, {kPageWidth / 2, -250}, {kPageWidth, 400}});
  auto& glass = ui::Node(page, "Glass", {{0, 1}, {kPageWidth / 2, -250}, {kPageWidth, 400}});
  auto& rim = ui::Node(page, "Rim", {{0, 1}, {kPageWidth / 2, -250}, {kPageWidth, 400}});
  Entity* sections[] = {&body, &glass, &rim};
  const char* names[] = {"Body", "Glass", "Rim"};
  const char* labels[] = {"BODY", "GLASS", "RIMS"};
  engine::Toggle* toggles[3];
  for (int i = 0; i < 3; ++i) {
    auto& t =
        ui::Toggle(bar, names[i], labels[i], {{0, 0.5f}, {80 + 152.0f * i, 0}, {144, 36}}, &group);
    t.SetIsOnWithoutNotify(i == 0);
    sections[i]->SetActive(i == 0);
    Entity* shown = sections[i];
    // `sections` is a local array, so each listener keeps its own copy of the three pointers.
    std::vector<Entity*> all(std::begin(sections), std::end(sections));
    t.onValueChanged.AddListener([shown, all](bool on) {
      if (on)
        for (Entity* s : all) s->SetActive(s == shown);
    });
    toggles[i] = &t;
  }
  kit.haveBodyColor = toggles[0];
  kit.haveGlassColor = toggles[1];
  rimSection = toggles[2];

  // Body and rim share one builder. Glass is made separately below because it has an opacity
  // slider and no patterns or finishes.
  PaintSection b =
      BuildPaintSection(body, menu, &MainMenu::SetPaintStyle, &MainMenu::SetPaintPattern,
                        &MainMenu::SetBodyMatcap, &MainMenu::SetPaintBodyRef);
  paint.colorPickerBody = b.color;
  paint.BodyRef = b.reflection;
  PaintSection r = BuildPaintSection(rim, menu, &MainMenu::SetRimStyle, &MainMenu::SetRimPattern,
                                     &MainMenu::SetRimMatcap, &MainMenu::SetRimRef);
  paint.colorPickerRim = r.color;
  paint.RimRef = r.reflection;

  paint.colorPickerGlass = &Picker(
      glass, "Color", {{0, 1}, {100, -105}, {180, 160}}, [&menu] { menu.SetPaintGlassStyle(); },
      engine::Color::black());
  // The glass handler reads both sliders, so they start at a fresh vehicle's glass.
  paint.GlassAlpha = &LabelledSlider(glass, "Alpha", "OPACITY", -215, 0, 1, 0.5f,
                                     [&menu](engine::Slider*) { menu.SetPaintGlassStyle(); });
  paint.GlassRef = &LabelledSlider(glass, "Reflection", "REFLECTION", -261, 0, 1, 0.6f,
                                   [&menu](engine::Slider*) { menu.SetPaintGlassStyle(); });
}

// Hands the headlight toggle back through `headLights`, since the page's `fill` is written by the
// caller and has to set it.
void BuildLightsTab(Entity& page, MainMenu& menu, engine::Toggle*& headLights) {
  auto& paint = menu.panels.customize.paint;
  auto& head = ui::Toggle(page, "HeadLights", "HEADLIGHTS", {{0, 1}, {125, RowY(0)}, {220, 38}});
  head.onValueChanged.AddListener([&menu](bool on) { menu.LightStatus(on); });
  headLights = &head;
  paint.neonLight = &ui::Toggle(page, "Neon", "NEON", {{0, 1}, {355, RowY(0)}, {220, 38}});
  // The neon and police handlers are not given the new state, unlike the headlight one. Their
  // toggles are stored in the paint record before the listeners are attached.
  paint.neonLight->onValueChanged.AddListener([&menu](bool) { menu.SetNeonLight(); });
  paint.policeLight =
      &ui::Toggle(page, "Police", "POLICE LIGHTS", {{0, 1}, {125, RowY(1)}, {220, 38}});
  paint.policeLight->onValueChanged.AddListener([&menu](bool) { menu.SetPoliceLight(); });

  struct Entry {
    const char* name;
    const char* label;
    engine::ColorPicker** picker;
    void (MainMenu::*handler)();
    engine::Color start;
  };
  // The table is local, so the loop copies each handler into its lambda. The `picker` addresses
  // point into the menu's record, which remains after this function returns.
  const Entry entries[] = {
      {"HeadColor", "HEAD", &paint.colorPickerLights, &MainMenu::SetLightStyle,
       engine::Color::white()},
      {"BrakeColor", "BRAKE", &paint.colorPickerBrakeLights, &MainMenu::SetBrakeLightStyle,
       engine::Color::red()},
      {"NeonColor", "NEON", &paint.colorPickerNeonLights, &MainMenu::SetNeonLightStyle,
       engine::Color::white()},
  };
  for (int i = 0; i < 3; ++i) {
    // Centres fall at 82, 240 and 398; with pickers 148 wide that leaves a gap of 10 between them.
    const float x = 82 + 158.0f * i;
    ui::Label(page, std::string(entries[i].name) + "Label", entries[i].label,
              {{0, 1}, {x, -150}, {150, 30}}, 17);
    *entries[i].picker = &Picker(
        page, entries[i].name, {{0, 1}, {x, -250}, {148, 160}},
        [&menu, h = entries[i].handler] { (menu.*h)(); }, entries[i].start);
  }
}

// The preview toggle goes back through `preview`, so that the page's `fill` can bring it in line
// with the vehicle.
void BuildSmokeTab(Entity& page, MainMenu& menu, engine::Toggle*& preview) {
  auto& paint = menu.panels.customize.paint;
  Caption(page, "Title", "TYRE SMOKE", RowY(0));
  paint.colorPickerSmoke = &Picker(page, "Color", {{0, 1}, {kPageWidth / 2, -160}, {220, 200}},
                                   [&menu] { menu.SetSmokeStyle(); });
  auto& t =
      ui::Toggle(page, "Preview", "SPIN THE WHEELS", {{0, 1}, {kPageWidth / 2, -300}, {260, 40}});
  t.onValueChanged.AddListener([&menu](bool on) { menu.SmokeStatus(on); });
  preview = &t;
}

// The brush object in the room: it rides on the body where the camera looks.
gravelon::DecalePaint& BuildDecalBrush(Entity& panels, MainMenu& menu) {
  // As a scene root the brush moves independently of the interface objects. If the panels belong
  // to no scene, it becomes their child instead.
  engine::Scene* scene = panels.scene();
  Entity& brushObject = scene ? scene->CreateRoot("DecalBrush") : panels.AddChild("DecalBrush");
  auto& brush = brushObject.Add<gravelon::DecalePaint>();
  brush.mainMenu = &menu;
  brush.hitEmitter = &brushObject.Add<platform::painting::DecalHitEmitter>();
  // A small marker of where the stamp lands.
  auto& marker = brushObject.AddChild("Marker");
  auto& renderer = marker.Add<engine::MeshRenderer>();
  renderer.mesh = engine::Mesh::Sphere(0.04f, 6, 10);
  // The marker gets a material of its own, so the accent colour tints nothing else.
  auto material = std::make_shared<engine::Material>("DecalMarker", "Standard");
  material->set_color(ui::kAccent);
  renderer.sharedMaterials = {material};
  // Otherwise the marker would throw a shadow on the very surface it is pointing at.
  renderer.castShadows = false;
  // Deactivated after the components and the marker are in place; nothing in this builder turns it
  // on again.
  brushObject.SetActive(false);
  return brush;
}

// Connects the two sides: the menu's record gets the brush, and the brush gets its first shape and
// its undo and redo buttons. The brush must therefore exist before this tab is built.
void BuildDecalTab(Entity& page, MainMenu& menu, gravelon::DecalePaint& brush) {
  auto& decal = menu.panels.customize.paint.decale;
  decal.decalPaint = &brush;

  auto& brushes =
      ui::Node(page, "Brushes", {{0, 1}, {kPageWidth / 2, RowY(0) - 10}, {kPageWidth - 20, 64}});
  const auto& shapes = DecalBrushShapes();
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    auto& b = ui::Button(brushes, shapes[i].name, "", {{0, 0.5f}, {40 + 76.0f * i, 0}, {64, 64}});
    // The button's own image carries the shape, and the click handler passes that image to the
    // menu, so no index into the shape list is needed.
    auto* image = b.entity().Get<engine::Image>();
    image->sprite = shapes[i].texture;
    image->color = engine::Color::white();
    b.onClick.AddListener([&menu, image] { menu.CurrentDecal(image); });
  }
  // Gives the brush a shape before any button is pressed. The test matters because `front()` on an
  // empty list is undefined.
  if (!shapes.empty()) brush.brush.texture = shapes.front().texture;

  // What a drag does: orbit (Free), pan (Move), turn the brush (Rotate), size it (Size).
  auto& camera =
      ui::Node(page, "Camera", {{0, 1}, {kPageWidth / 2, RowY(2)}, {kPageWidth - 20, 40}});
  auto& group = camera.Add<engine::ToggleGroup>();
  // Lets the player press the lit toggle to turn it off, leaving no mode chosen. The listener
  // below reports that state as -1.
  group.allowSwitchOff = true;
  struct Mode {
    const char* name;
    const char* label;
    engine::Toggle** field;
    int value;
  };
  const Mode modes[] = {{"Free", "ORBIT", &decal.Free, 0},
                        {"Move", "MOVE", &decal.Move, 1},
                        {"Rotate", "ROTATE", &decal.Rotate, 2},
                        {"Size", "SIZE", &decal.Size, 3}};
  for (int i = 0; i < 4; ++i) {
    auto& t = ui::Toggle(camera, modes[i].name, modes[i].label,
                         {{0, 0.5f}, {58 + 115.0f * i, 0}, {110, 36}}, &group);
    // Shows the mode the menu is already in without sending it back. A mode of -1 matches no
    // entry, so all four stay off.
    t.SetIsOnWithoutNotify(modes[i].value == menu.decalCameraMode);
    engine::ToggleGroup* g = &group;
    t.onValueChanged.AddListener([&menu, g, value = modes[i].value](bool on) {
      // An off event also arrives when another toggle takes over. Asking the group whether one is
      // still on tells the two cases apart; going from ORBIT to MOVE should send 1 and no -1.
      if (on)
        menu.DecalCameraStatus(value);
      else if (!g->ActiveToggle())
        menu.DecalCameraStatus(-1);  // the player switched the last one off
    });
    *modes[i].field = &t;
  }

  // No listener is attached here, so picking a colour triggers nothing by itself. The picker is
  // stored in the decal record for whoever needs its value.
  decal.colorPicker = &ui::ColorPicker(page, "Color", {{0, 1}, {100, -230}, {180, 160}});
  decal.colorPicker->SetColorWithoutNotify({0.85f, 0.1f, 0.1f, 1});
  // The handler is an empty lambda and not an empty `std::function`, because `LabelledSlider`
  // calls it on each change and calling an empty function throws.
  decal.Alpha = &LabelledSlider(page, "Alpha", "OPACITY", -330, 0, 1, 1, [](engine::Slider*) {});

  auto& actions = ui::Node(page, "Actions", {{0, 0}, {kPageWidth / 2, 90}, {kPageWidth - 20, 110}});
  // The buttons hold a plain pointer to the brush, which sits on a separate object, so that object
  // has to last as long as this page does.
  auto* b = &brush;
  auto& print = ui::Button(actions, "Print", "PAINT", {{0, 1}, {80, -28}, {148, 48}},
                           [b] { b->PrintDecale(); });
  print.entity().Get<engine::Image>()->color = ui::kAccent;
  brush.undo = &ui::Button(actions, "Undo", "UNDO", {{0, 1}, {233, -28}, {148, 48}},
                           [b] { b->UndoDecale(); });
  brush.redo = &ui::Button(actions, "Redo", "REDO", {{0, 1}, {386, -28}, {148, 48}},
                           [b] { b->ReduDecale(); });
  ui::Button(actions, "Clear", "CLEAR", {{0, 1}, {80, -82}, {148, 48}}, [b] { b->ClearDecales(); });
  ui::Button(actions, "ResetScale", "RESET BRUSH", {{0, 1}, {233, -82}, {148, 48}},
             [b] { b->ResetScale(); });
  // Nothing has been painted yet, so there is nothing to undo or redo. The brush holds both
  // buttons and can change this later.
  brush.undo->interactable = false;
  brush.redo->interactable = false;
}

}  // namespace

// Builds the panel hidden and adds the nine tabs in the order they appear in the bar. Handlers
// keep pointers to the menu and into its panel record, so the menu must stay at the same address
// for as long as the panel exists.
void BuildCustomizePanel(Entity& panels, MainMenu& menu) {
  auto& root = ui::Stretched(panels, "Customize");
  root.SetActive(false);
  auto& p = menu.panels.customize;
  p.root = &root;
  // The null target keeps the camera on its own target, for the reason explained in
  // `BuildDriverPanel`.
  p.currentView = {"customize", nullptr, 55, 16, 7.0f, {0, 0.6f, 0}};

  auto& bar = ui::Node(root, "Tabs", {{0.5f, 1}, {0, -110}, {1200, 50}});
  TabBar tabs{menu, p.SubPanels, bar, root};
  MainMenu* m = &menu;
  BuildPowerTab(tabs.Add("Power", "POWER", [m] { m->GetVehcileTuningPower(); }), menu);
  BuildWheelsTab(tabs.Add("Wheels", "WHEELS", [m] { m->GetVehcileTuningWheels(); }), menu);
  BuildSoundsTab(tabs.Add("Sounds", "SOUNDS", [m] { m->GetVehcileTuningSounds(); }), menu);
  BuildModeTab(tabs.Add("Mode", "MODE", [m] { m->GetVehcileTuningMode(); }), menu);

  // The body kit tab shows the plate the vehicle carries; its rim button opens the
  // paint tab at the rims.
  auto& kitPage = tabs.Add("BodyKit", "BODY KIT", [m] {
    // The field is looked up each time the tab is filled, because it does not exist yet when this
    // lambda is created. It is set silently so that showing the plate does not count as editing
    // it.
    auto* field = m->panels.customize.bodyKit.plateInput;
    if (field && m->CurrentVehicle) field->SetTextWithoutNotify(m->CurrentVehicle->currrenPlate);
  });
  // Read before the tab is added, so the current size is the index the paint page is about to
  // receive: 5, after the five tabs above.
  const int paintIndex = static_cast<int>(p.SubPanels.size());
  // A pointer to the list and not a copy, because further tabs are added below and `Open` has to
  // hide those too.
  std::vector<Entity*>* pages = &p.SubPanels;
  // The empty `fill` means nothing is set up here to reload the paint controls when this tab
  // opens.
  auto& paintPage = tabs.Add("Paint", "PAINT", {});
  engine::Toggle* rimSection = nullptr;
  // Has to run before `BuildBodyKitTab`: the lambda there copies `rimSection` by value and would
  // otherwise keep a null pointer.
  BuildPaintTab(paintPage, menu, rimSection);
  BuildBodyKitTab(kitPage, menu, [m, pages, paintIndex, rimSection] {
    TabBar::Open(*m, *pages, paintIndex);
    // The notifying setter is needed here, since the toggle's listener is what swaps the body,
    // glass and rim sections.
    if (rimSection) rimSection->set_isOn(true);
  });

  engine::Toggle* headLights = nullptr;
  auto& lightsPage = tabs.Add("Lights", "LIGHTS", {});
  BuildLightsTab(lightsPage, menu, headLights);
  // Assigned after the page is built, because the lambda copies `headLights`, which is null until
  // `BuildLightsTab` has run.
  lightsPage.Get<TabFill>()->fill = [m, headLights] {
    m->GetExtraLights();  // which also switches the headlights on
    // Set silently to match the lights that are already on; notifying would call `LightStatus` a
    // second time.
    if (headLights) headLights->SetIsOnWithoutNotify(true);
  };

  engine::Toggle* preview = nullptr;
  auto& smokePage = tabs.Add("Smoke", "SMOKE", {});
  BuildSmokeTab(smokePage, menu, preview);
  smokePage.Get<TabFill>()->fill = [m, preview] {
    // A missing vehicle or controller both end up as null, and the toggle then shows off.
    const auto* c = m->CurrentVehicle ? m->CurrentVehicle->controller : nullptr;
    if (preview) preview->SetIsOnWithoutNotify(c && c->revPreview());
  };

  // The brush is made first because the tab builder stores it and binds buttons to it. Opening
  // this tab enters decal mode through its `fill`, and `TabBar::Open` leaves it.
  auto& brush = BuildDecalBrush(panels, menu);
  BuildDecalTab(tabs.Add("Decal", "DECAL", [m] { m->EnterDecalMode(); }), menu, brush);

  auto& save = ui::Button(root, "Save", "SAVE", {{0, 0}, {110, 60}, {190, 60}},
                          [m] { m->ConfirmSaveVehicle(); });
  save.entity().Get<engine::Image>()->color = ui::kAccent;
  ui::Button(root, "Clear", "CLEAR", {{0, 0}, {310, 60}, {190, 60}},
             [m] { m->ConfirmClearCurrentVehicle(); });
}

// Builds a single page without a tab bar. The rows are made from the rider's parts as they are at
// this moment, so `DriverSkin` has to be set on the menu beforehand.
void BuildDriverPanel(Entity& panels, MainMenu& menu) {
  auto& root = ui::Stretched(panels, "Driver");
  root.SetActive(false);
  auto& p = menu.panels.driver;
  p.root = &root;
  // Facing the rider, who stands turned toward the vehicle. The view keeps the camera's
  // own target (the vehicle spot) and is offset to the rider: a preset with a target of
  // its own would become every later view's target.
  glm::vec3 toRider{0.0f};
  // If the rider or the vehicle root is absent the offset stays zero, and the view looks at the
  // vehicle spot.
  if (menu.DriverSkin && menu.vehicleRoot)
    toRider = menu.DriverSkin->transform().position() - menu.vehicleRoot->position();
  // One unit is added to the height. With the vehicle at the origin and the rider at (2, 0, 1),
  // the view offset becomes (2, 1, 1).
  p.currentView = {"driver", nullptr, 120, 10, 3.0f, toRider + glm::vec3(0, 1.0f, 0)};

  auto& page = ui::Panel(root, "Rider", kPage).entity();
  p.SubPanels = {&page};
  // The rows' toggles are stored under the customize record, although the panel and its view
  // belong to `panels.driver`.
  auto& d = menu.panels.customize.driver;
  const gravelon::CustomizedCharacter* skin = menu.DriverSkin;
  auto names = [](const gravelon::CustomizedCharacter::Pieces& pieces) {
    // "None" takes position 0, so the first piece is 1. The handlers receive these positions
    // unchanged, unlike the sound accessories, where 1 is subtracted.
    std::vector<std::string> out{"None"};
    // A null piece still gets a label, because skipping it would shift the positions of the pieces
    // after it.
    for (const auto& piece : pieces) out.push_back(piece ? piece->name : "?");
    return out;
  };
  // Without a rider these empty parts are used: the clothing rows then offer "None" alone and the
  // skin row has no toggles.
  const gravelon::CustomizedCharacter::CharacterParts none;
  const auto& parts = skin ? skin->characterParts : none;
  std::vector<std::string> skins;
  for (const auto& m : parts.skins) {
    std::string n = m ? m->name() : "?";
    // The search is limited to position 0, so the prefix is cut only at the start of a name: "Skin
    // 3" becomes "3".
    if (n.rfind("Skin ", 0) == 0) n = n.substr(5);
    skins.push_back(n);
  }
  using Handler = void (MainMenu::*)(int);
  auto bind = [&menu](Handler h) { return [&menu, h](int i) { (menu.*h)(i); }; };
  // Skins have no "None" entry, so position 0 is the first skin.
  d.skins = ChoiceRow(page, "Skin", "SKIN", RowY(0), skins, nullptr,
                      bind(&MainMenu::SetCharacterBodyMaterial));
  d.eyewears = ChoiceRow(page, "Eyewear", "EYEWEAR", RowY(1), names(parts.head.Eyewear), nullptr,
                         bind(&MainMenu::SetCharacterHeadEyewear));
  d.hats = ChoiceRow(page, "Hat", "HAT", RowY(2), names(parts.head.Hat), nullptr,
                     bind(&MainMenu::SetCharacterHeadHat));
  d.bodys = ChoiceRow(page, "Top", "TOP", RowY(3), names(parts.body.Top), nullptr,
                      bind(&MainMenu::SetCharacterBodyTop));
  d.bottoms = ChoiceRow(page, "Bottom", "BOTTOM", RowY(4), names(parts.body.Bottoms), nullptr,
                        bind(&MainMenu::SetCharacterBodyBottom));
  d.shoes = ChoiceRow(page, "Shoes", "SHOES", RowY(5), names(parts.foot.Shoes), nullptr,
                      bind(&MainMenu::SetCharacterFootShoes));

  // No `tabButton` is set, since this page has no tab to light.
  auto& hook = AddTabFill(page);
  MainMenu* m = &menu;
  hook.fill = [m] { m->GetDriverSkin(); };
  // The six choices: a declined skin dialog redresses the rider, and the rows follow.
  hook.watch = [m]() -> std::uintptr_t {
    // Read on each call and not captured at build time, so a rider set or removed later is
    // noticed.
    const gravelon::CustomizedCharacter* s = m->DriverSkin;
    if (!s) return 0;
    std::uintptr_t key = 0;
    // Packs the six choices as base-64 digits, so a change in one of them changes the key: Bottom
    // 1 and Shoes 2 with the rest 0 give 66. Masking turns -1 into 63, which stays distinct from
    // positions 0 to 62.
    for (int v : {s->Skin, s->Eyewear, s->Hat, s->Top, s->Bottom, s->Shoes})
      key = key * 64 + (v & 63);
    // The added one separates a rider whose six choices are all 0 from no rider, which returns 0.
    return key + 1;
  };

  auto& save = ui::Button(root, "Save", "SAVE", {{0, 0}, {110, 60}, {190, 60}},
                          [m] { m->ConfirmSaveSkin(); });
  save.entity().Get<engine::Image>()->color = ui::kAccent;
}

}  // namespace content::garage
