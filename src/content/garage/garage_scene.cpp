/*
 * Assembles the garage scene: the room, the vehicle catalog and the rider first, then the MainMenu
 * controller that ties them together, and last the interface. The order matters, since the
 * controller gets its references and sounds before the builders run, and later builders read what
 * earlier ones stored in its records. Control then passes to the controller, which works through
 * these pointers.
 */
#include "content/garage/garage_scene.h"

#include "content/ads_panel.h"
#include "content/dialogs.h"
#include "content/garage/account_panels.h"
#include "content/garage/garage_panels.h"
#include "content/garage/garage_room.h"
#include "content/settings_panel.h"
#include "content/sounds.h"
#include "content/ui_builder.h"
#include "content/vehicles/rider.h"
#include "content/vehicles/vehicle_catalog.h"
#include "core/screen_fade.h"
#include "garage/ads_initializer.h"
#include "garage/main_menu.h"
#include "settings/game_config.h"

namespace content {
namespace {

// The short fade over a panel switch; it removes itself.
const engine::Template& PanelFade() {
  // One template serves every switch. The function sets up the root of an instance made from it.
  static const engine::Template prefab("FadeOut", [](engine::Entity& root) {
    root.Add<engine::RectTransform>().Stretch();
    auto& image = root.Add<engine::Image>();
    image.color = engine::Color::black();
    // Lets clicks through to the panel below while the fade is still running.
    image.raycastTarget = false;
    auto& fade = root.Add<gravelon::ScreenFade>();
    // Starts at 0.7 rather than 1, so the new panel shows dimly from the first moment.
    fade.from = 0.7f;
    fade.to = 0;
    fade.duration = 0.35f;
    fade.destroyWhenDone = true;
  });
  return prefab;
}

}  // namespace

void BuildGarageScene(engine::Scene& scene) {
  GarageRoom room = BuildGarageRoom(scene);
  auto& catalog = scene.CreateRoot("Catalog");
  vehicles::AddVehicleCatalog(catalog);
  auto* list = catalog.FindInChildren<gravelon::VehicleList>(true);

  auto& rider =
      vehicles::BuildRider(room.riderSpot.entity(), vehicles::RiderPose::Standing, {0, 0, 0});

  auto& canvas = ui::Canvas(scene.CreateRoot("Canvas"));
  auto& controller = scene.CreateRoot("MainMenu");
  // The component exists before its fields are set, so its constructor can't rely on any of them.
  auto& menu = controller.Add<gravelon::MainMenu>();
  menu.myVehicleList = list;
  menu.vehicleRoot = &room.vehicleSpot;
  menu.CanvasRoot = &canvas.transform();
  menu.orbitCamera = &room.camera;
  menu.EditGarage = &room.editSet;
  menu.DecalGarage = &room.decalSet;
  menu.DriverSkin = &rider;
  // Has to come before BuildNavigation, which copies this pointer into each of its buttons.
  menu.clickSound = &sounds::UiSource(controller, sounds::Click());
  menu.clearSound = &sounds::UiSource(controller, sounds::Clear());
  // The template is a function static, so its address stays valid until the program ends.
  menu.panelEffects.fadeOut = &PanelFade();

  platform::ads::SetOverlayBuilder(BuildAdOverlay);  // the game's look, as in the city
  auto& ads = scene.CreateRoot("Ads").Add<gravelon::AdsInitializer>();
  ads._androidGameId = gravelon::GameConfig::Get().adsGameId;
  ads._testMode = gravelon::GameConfig::Get().adsTestMode;
  menu.adsInitializer = &ads;

  auto& panels = ui::Stretched(canvas, "Panels");
  garage::BuildVehicleInfo(canvas, menu);
  garage::BuildGaragePanel(panels, menu);
  garage::BuildShopPanel(panels, menu);
  garage::BuildCustomizePanel(panels, menu);
  garage::BuildDriverPanel(panels, menu);
  garage::BuildRacePanel(panels, menu);
  garage::BuildProfilePanel(panels, menu);
  // Reads the profile's root and user image, both set by BuildProfilePanel just above. Called
  // earlier, it would dereference a root that isn't set yet.
  garage::BuildAccountPanels(scene, *menu.panels.profile.root,
                             menu.panels.profile.playerInfo.UserImage);
  garage::BuildCoinsPanel(panels, menu);

  SettingsTargets targets;
  targets.mainCamera = room.camera.Get<engine::Camera>();
  auto settings = AddSettingsPanel(scene, panels, targets);
  // This panel doesn't come from the garage's own builders, so it is hidden and given its root and
  // view here by hand.
  settings.panel.SetActive(false);
  // Below the top bar of the navigation buttons.
  settings.panel.Get<engine::RectTransform>()->anchoredPosition.y = -40;
  menu.panels.settings.root = &settings.panel;
  // The menu's record of the same controls the settings work on.
  const auto& own = settings.settings.settings;
  auto& record = menu.panels.settings;
  // The braces fill each record by position, so the order must follow its fields. The null marks a
  // gameplay field that has no control here.
  record.gamePlay = {own.gameplay.units, nullptr, own.gameplay.traffic};
  record.controls = {own.gameplay.controls.buttons, own.gameplay.controls.steer,
                     own.gameplay.controls.gyro, own.gameplay.sensitivity, own.gameplay.vibrate};
  record.graphics = {own.graphics.quality.low, own.graphics.quality.medium,
                     own.graphics.quality.high, own.graphics.quality.ultra};
  record.sounds = {own.sounds.game, own.sounds.music, own.sounds.vehicle};
  menu.panels.settings.currentView = {"settings", nullptr, 200, 20, 8.0f, {0, 0.6f, 0}};

  garage::BuildNavigation(canvas, menu);

  // The loading bar of the game start.
  auto& loading = ui::FullScreenPanel(canvas, "LoadingPanel", {0.02f, 0.02f, 0.04f, 1}).entity();
  menu.panelEffects.loadingBar = &ui::Bar(loading, "Bar", {{0.5f, 0}, {0, 90}, {800, 18}}, 0);
  menu.panelEffects.loadingText =
      &ui::Label(loading, "Text", "0 %", {{0.5f, 0}, {0, 126}, {200, 30}}, 22);
  ui::Label(loading, "Title", "LOADING", {{0.5f, 0.5f}, {0, 0}, {600, 60}}, 44);
  // Hidden only after its children are built. The controller keeps the panel, bar and text, so it
  // can show them and move them on from zero.
  loading.SetActive(false);
  menu.panelEffects.loadingPanel = &loading;

  // Both are attached to the canvas itself, not to the panels' parent, so they don't depend on
  // which panel is open.
  AddNotifications(canvas);
  AddLoadingOverlay(canvas);
}

}  // namespace content
