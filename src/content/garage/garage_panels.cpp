/*
 * Builds the garage's navigation bar, the vehicle block and five of its panels, and hands their
 * controls to the MainMenu controller. Each builder stores pointers to the widgets in the menu's
 * records, and the widgets call back into the menu when clicked. The callbacks hold the menu by
 * reference, so it has to outlive the widgets. Panel roots start inactive, while the bar and the
 * vehicle block hang on the canvas and don't follow any panel's visibility. BuildNavigation copies
 * the menu's click sound, so that has to be set first.
 */
#include "content/garage/garage_panels.h"

#include "content/garage/online_panels.h"
#include "content/named_child.h"
#include "content/sounds.h"
#include "content/ui_builder.h"
#include "garage/current_panel.h"
#include "settings/game_config.h"

namespace content::garage {

using gravelon::MainMenu;
using gravelon::Panels;
namespace ui = content::ui;

namespace {

// A panel root filling the area under the top bar, hidden until its button is pressed.
engine::Entity& PanelRoot(engine::Entity& panels, const char* name) {
  auto& root = ui::Stretched(panels, name);
  root.SetActive(false);
  return root;
}

// The second field of the preset stays null. Every caller here keeps the default offset, which
// raises the view by 0.6.
platform::OrbitCamera::ViewPreset View(const char* name, float yaw, float pitch, float distance,
                                       glm::vec3 offset = {0, 0.6f, 0}) {
  return {name, nullptr, yaw, pitch, distance, offset};
}

}  // namespace

void BuildNavigation(engine::Entity& canvas, MainMenu& menu) {
  auto& bar =
      ui::Panel(canvas, "TopBar", {{0.5f, 1}, {0, -36}, {1280, 72}}, {0.05f, 0.06f, 0.08f, 0.85f})
          .entity();
  struct Entry {
    const char* name;
    const char* label;
    Panels panel;
  };
  const Entry entries[] = {{"GarageButton", "GARAGE", Panels::garage},
                           {"ShopButton", "SHOP", Panels::shop},
                           {"CustomizeButton", "CUSTOMIZE", Panels::customize},
                           {"DriverButton", "DRIVER", Panels::driver},
                           {"RaceButton", "ONLINE", Panels::race},
                           {"ProfileButton", "PROFILE", Panels::profile},
                           {"SettingsButton", "SETTINGS", Panels::settings},
                           {"CoinsButton", "COINS", Panels::coins}};
  // One size for every label, the one the longest fits at.
  float x = -560;
  // Centres run from -560 in steps of 136, so the eighth button sits at 392 and ends at 458. The
  // balance starts at 510 on the 1280 wide bar, which leaves no room for a ninth button.
  for (const Entry& e : entries) {
    auto& button = ui::Button(bar, e.name, e.label, {{0.5f, 0.5f}, {x, 0}, {132, 50}});
    button.entity().FindInChildren<engine::Text>()->fontSize = 19;
    auto& nav = button.entity().Add<gravelon::CurrentPanel>();
    nav.mainMenu = &menu;
    nav.activePanel = e.panel;
    nav.clickSound = menu.clickSound;
    // The capture refers to the component itself, not to the loop's local name, so it stays valid
    // after this function returns, as long as the component lives.
    button.onClick.AddListener([&nav] { nav.ActivePanel(); });
    x += 136;
  }
  // The balance, counted up and down by saveCoin.
  menu.panels.profile.playerInfo.coins = &ui::Label(
      bar, "Coins", "0", {{1, 0.5f}, {-70, 0}, {120, 44}}, 26, engine::TextAnchor::MiddleRight);
  // The label sits in the bar, but its pointer belongs to the profile's record. BuildProfilePanel
  // fills the other fields of playerInfo one by one and leaves this one alone.
  menu.panels.profile.playerInfo.coins->color = ui::kAccent;
}

// Fills the shop's record even though the garage shows the same block. The texts start empty or as
// placeholders, for the controller to set through these pointers.
engine::Entity& BuildVehicleInfo(engine::Entity& canvas, MainMenu& menu) {
  auto& info = ui::Panel(canvas, "VehicleInfo", {{0, 0.5f}, {190, 40}, {340, 300}}).entity();
  auto& shop = menu.panels.shop;
  shop.vehicleName = &ui::Label(info, "Name", "", {{0.5f, 1}, {0, -30}, {320, 40}}, 28);
  shop.vehiclePrice = &ui::Label(info, "Price", "", {{0.5f, 1}, {0, -66}, {320, 30}}, 22);
  shop.vehiclePrice->color = ui::kAccent;
  shop.priceColor = ui::kAccent;
  shop.priceTooDearColor = ui::kWarning;
  const char* rows[] = {"Engine", "Brake", "Turbo", "TopSpeed"};
  // Addresses of the record's slider fields, matched to the rows by index: both lists must keep
  // the same order, or a figure shows under the wrong label.
  engine::Slider** sliders[] = {&shop.vehiclePower.enigne, &shop.vehiclePower.brake,
                                &shop.vehiclePower.turbo, &shop.vehiclePower.topspeed};
  for (int i = 0; i < 4; ++i) {
    // Rows lie at -110, -152, -194 and -236. The last label ends 49 above the bottom of the 300
    // high block, just clear of the number line, whose top is at 39.
    const float y = -110.0f - 42.0f * i;
    // The joined name is a temporary that dies with this statement, so the label can't keep the
    // bare pointer.
    ui::Label(info, (std::string(rows[i]) + "Label").c_str(), rows[i], {{0, 1}, {70, y}, {120, 30}},
              18, engine::TextAnchor::MiddleLeft);
    auto& s = ui::Slider(info, rows[i], {{0, 1}, {225, y}, {180, 14}}, 0, 100, 0);
    s.interactable = false;  // shows figures; the player doesn't drag them
    *sliders[i] = &s;
  }
  shop.VehicleNum = &ui::Label(info, "Number", "1/1", {{0.5f, 0}, {0, 24}, {200, 30}}, 20);
  menu.vehicleInfo = &info.transform();
  return info;
}

void BuildGaragePanel(engine::Entity& panels, MainMenu& menu) {
  auto& root = PanelRoot(panels, "Garage");
  auto& p = menu.panels.garage;
  p.root = &root;
  p.currentView = View("garage", 35, 12, 6.5f);
  ui::Button(root, "Previous", "<", {{0.5f, 0}, {-60, 60}, {70, 70}},
             [&menu] { menu.PreviousVehicle(); });
  ui::Button(root, "Next", ">", {{0.5f, 0}, {60, 60}, {70, 70}}, [&menu] { menu.NextVehicle(); });

  // The next drive: a weather choice and the start button.
  auto& play = ui::Panel(root, "Play", {{1, 0}, {-220, 150}, {400, 250}}).entity();
  ui::Label(play, "Title", "FREE ROAM", {{0.5f, 1}, {0, -28}, {380, 40}}, 28);
  auto& group = play.Add<engine::ToggleGroup>();
  const char* weathers[] = {"Sunny", "Evening", "Night", "Rain", "Snow"};
  // The index is also the weather type given to the controller, 0 for Sunny up to 4 for Snow, so
  // reordering the names changes what each toggle selects.
  for (int i = 0; i < 5; ++i) {
    auto& t = ui::Toggle(play, weathers[i], weathers[i],
                         {{0, 1}, {48.0f + 76.0f * i, -86}, {72, 44}}, &group);
    // Sunny starts on without raising the event, so building the panel doesn't call
    // SetWheaterType.
    t.SetIsOnWithoutNotify(i == 0);
    t.onValueChanged.AddListener([&menu, i](bool on) {
      // A change of choice reports twice, once from the toggle going off and once from the one
      // going on. From Sunny to Rain, Sunny's false is ignored and Rain's true sends 3.
      if (on) menu.SetWheaterType(i);
    });
  }
  auto& start = ui::Button(play, "StartButton", "START", {{0.5f, 0}, {0, 55}, {300, 70}},
                           [&menu] { menu.StartGame(); });
  start.entity().Get<engine::Image>()->color = ui::kAccent;
}

void BuildShopPanel(engine::Entity& panels, MainMenu& menu) {
  auto& root = PanelRoot(panels, "Shop");
  auto& p = menu.panels.shop;
  p.root = &root;
  p.currentView = View("shop", -30, 10, 6.0f);
  auto& categories = ui::Node(root, "Categories", {{0.5f, 1}, {0, -110}, {1200, 50}});
  const char* labels[] = {"SCOOTER", "OFFROAD", "CHOPPER", "SPORT", "CLASSIC", "SPORT C", "SUV"};
  const char* names[] = {"Scooter", "Offroad", "Chopper", "Sport", "Classic", "SportCar", "Suv"};
  // The position in both lists is the type number passed to ChangeVehicleType, so labels, names
  // and the controller's numbering must agree: SPORT sends 3 and SPORT C sends 5. The index is
  // captured by value because the loop variable is gone by the time of a click.
  for (int i = 0; i < 7; ++i)
    ui::Button(categories, names[i], labels[i],
               {{0.5f, 0.5f}, {-480.0f + 160.0f * i, 0}, {150, 46}},
               [&menu, i] { menu.ChangeVehicleType(i); });
  p.CurrentVehicle = &ui::Label(root, "Category", "", {{0.5f, 1}, {0, -160}, {400, 40}}, 30);
  ui::Button(root, "Previous", "<", {{0.5f, 0}, {-60, 60}, {70, 70}},
             [&menu] { menu.PreviousVehicle(); });
  ui::Button(root, "Next", ">", {{0.5f, 0}, {60, 60}, {70, 70}}, [&menu] { menu.NextVehicle(); });
  p.BuyButton = &ui::Button(root, "BuyButton", "BUY", {{1, 0}, {-170, 80}, {260, 70}},
                            [&menu] { menu.ConfirmBuyVehicle(); });
  p.BuyButton->entity().Get<engine::Image>()->color = ui::kAccent;
  // Takes exactly the same rectangle as the buy button, so the two would overlap if both were
  // active. The record keeps both pointers so that they can be switched.
  p.CustButton = &ui::Button(root, "CustButton", "CUSTOMIZE", {{1, 0}, {-170, 80}, {260, 70}},
                             [&menu] { menu.CustomizeVehicle(); });
  p.buySound = &content::sounds::UiSource(root, content::sounds::Buy());
}

void BuildRacePanel(engine::Entity& panels, MainMenu& menu) {
  auto& root = PanelRoot(panels, "Race");
  auto& p = menu.panels.race;
  p.root = &root;
  p.currentView = View("race", 150, 8, 7.0f);
  p.SubPanels = BuildOnlinePanels(root, menu);
}

void BuildProfilePanel(engine::Entity& panels, MainMenu& menu) {
  auto& root = PanelRoot(panels, "Profile");
  auto& p = menu.panels.profile;
  p.root = &root;
  p.currentView = View("profile", -140, 14, 7.0f);
  // Left of the sign-in and account panels at the right.
  auto& card = ui::Panel(root, "Card", {{0.5f, 0.5f}, {-120, 0}, {560, 320}}).entity();
  // The account panels are later given this image, so the profile panel has to be built before
  // them.
  p.playerInfo.UserImage =
      &ui::Panel(card, "UserImage", {{0, 1}, {90, -90}, {120, 120}}, ui::kButton);
  p.playerInfo.UserName = &ui::Label(card, "UserName", "GUEST", {{0, 1}, {330, -60}, {360, 44}}, 30,
                                     engine::TextAnchor::MiddleLeft);
  ui::Label(card, "EventsLabel", "EVENTS", {{0, 0}, {110, 110}, {160, 30}}, 20);
  p.playerInfo.events = &ui::Label(card, "Events", "0", {{0, 0}, {110, 70}, {160, 44}}, 32);
  ui::Button(card, "ClearData", "CLEAR DATA", {{1, 0}, {-140, 60}, {220, 56}},
             [&menu] { menu.ExitGameConfirm(); });
}

void BuildCoinsPanel(engine::Entity& panels, MainMenu& menu) {
  auto& root = PanelRoot(panels, "CoinsShop");
  auto& p = menu.panels.coins;
  p.root = &root;
  p.currentView = View("coins", 60, 25, 8.0f);
  p.packageName = gravelon::GameConfig::Get().packageName;
  auto& card = ui::Panel(root, "Card", {{0.5f, 0.5f}, {0, -20}, {700, 420}}).entity();
  ui::Label(card, "Title", "FREE COINS", {{0.5f, 1}, {0, -36}, {600, 50}}, 34);
  auto& b = p.coinButtons;
  // One line of the card. The two double pointers name the record fields to fill and may be null
  // when a row has nothing to store.
  struct Row {
    const char* name;
    const char* label;
    engine::Button** button;
    engine::Text** caption;
    void (MainMenu::*handler)();
  };
  const Row rows[] = {
      {"Ads", "WATCH AN AD  +2000", &b.ads, nullptr, &MainMenu::ClickAdsButton},
      {"Rate", "RATE US  +2000", &b.rate, &b.textRate, &MainMenu::ClickRateButton},
      {"Instagram", "FOLLOW US  +2000", &b.instagram, &b.textInstagram,
       &MainMenu::ClickInstaButton},
      {"Youtube", "SUBSCRIBE  +2000", &b.youtube, &b.textYoutube, &MainMenu::ClickYoutubeButton},
      {"Free", "FREE COINS  +10000", nullptr, nullptr, &MainMenu::GetFreeCoins}};
  // Rows go from -100 down to -364 in steps of 66. The fifth button ends 392 below the top of the
  // 420 high card, so a sixth needs a taller card.
  float y = -100;
  for (const Row& r : rows) {
    // The handler is copied into the callback, because the rows are a local array that no longer
    // exists when the button is clicked.
    auto& button = ui::Button(card, r.name, r.label, {{0.5f, 1}, {0, y}, {520, 56}},
                              [&menu, h = r.handler] { (menu.*h)(); });
    if (r.button) *r.button = &button;
    // Looks up the button's own text by the child name "Text", so the caption can be changed
    // later. This depends on the name ui::Button gives that child.
    if (r.caption) *r.caption = Child(button.entity(), "Text").Get<engine::Text>();
    y -= 66;
  }
}

}  // namespace content::garage
