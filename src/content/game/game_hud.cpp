/*
 * Builds the player's screen during a game and binds it to one GameUI component on its own root.
 * Hud() makes the dashboard, score and buttons; BuildGameHud() then adds the minimap, the pause
 * menu with part of the settings panel moved into it, the camera's blur and the loading panel. The
 * buttons hold no game logic: each carries a GameButton with a type, and a click calls its
 * Press(). Pause, blur and loading are built switched off and left for GameUI to bring up through
 * the pointers it is given.
 */
#include "content/game/game_hud.h"

#include <set>
#include <string>

#include "content/city/city_layout.h"
#include "content/game/touch_controls.h"
#include "content/named_child.h"
#include "content/settings_panel.h"
#include "content/ui_builder.h"
#include "core/screen_fade.h"
#include "engine/template.h"
#include "engine/transform.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/game_button.h"
#include "platform/blur/blur_effect.h"

namespace content::game {
namespace {

using gravelon::GameButton;

// The fade over the canvas as the scene is left.
const engine::Template& LeaveFade() {
  // Made once and kept for the whole program, because GameUI stores only its address. The image
  // lets clicks through, so the fade darkens the canvas without blocking it.
  static const engine::Template prefab("FadeOut", [](engine::Entity& root) {
    root.Add<engine::RectTransform>().Stretch();
    auto& image = root.Add<engine::Image>();
    image.color = engine::Color::black();
    image.raycastTarget = false;
    auto& fade = root.Add<gravelon::ScreenFade>();
    fade.from = 0;
    fade.to = 0.8f;
    fade.duration = 1.2f;
  });
  return prefab;
}

void GameControl(engine::Entity& parent, const std::string& name, const std::string& label,
                 const ui::Rect& rect, GameButton::ButtonType type) {
  // The listener refers to the GameButton on the button's own entity, so the two go together. The
  // type is set before any click can arrive.
  auto& button = ui::Button(parent, name, label, rect);
  auto& game = button.entity().Add<GameButton>();
  game.type = type;
  // Bound here rather than on the button's first frame: a menu just opened takes clicks.
  button.onClick.AddListener([&game] { game.Press(); });
}

// Creates the widgets under `hud` and stores those that change in `ui.hud`; captions such as "RPM"
// and "NOS" are fixed and not kept.
void Hud(engine::Entity& hud, gravelon::GameUI& ui) {
  auto& h = ui.hud;
  auto& dial = ui::Panel(hud, "Dashboard", {{1, 0}, {-170, 110}, {300, 180}}).entity();
  h.speed = &ui::Label(dial, "Speed", "0", {{0.5f, 1}, {-30, -55}, {180, 80}}, 64);
  h.speedUnit = &ui::Label(dial, "SpeedUnit", "KM/H", {{0.5f, 1}, {95, -70}, {80, 30}}, 20);
  h.gear = &ui::Label(dial, "Gear", "1", {{0, 1}, {30, -40}, {50, 50}}, 34);
  ui::Label(dial, "RpmLabel", "RPM", {{0, 0}, {35, 62}, {60, 20}}, 16);
  h.rpm = &ui::Bar(dial, "Rpm", {{0.5f, 0}, {25, 62}, {200, 12}}, 0, {0.95f, 0.3f, 0.2f, 1});
  ui::Label(dial, "NitrousLabel", "NOS", {{0, 0}, {35, 32}, {60, 20}}, 16);
  h.nitrous = &ui::Bar(dial, "Nitrous", {{0.5f, 0}, {25, 32}, {200, 12}}, 1, {0.25f, 0.65f, 1, 1});

  auto& score = ui::Panel(hud, "MainScore", {{0.5f, 1}, {0, -40}, {360, 60}}).entity();
  ui::Label(score, "ScoreLabel", "SCORE", {{0, 0.5f}, {50, 0}, {90, 30}}, 18);
  h.score = &ui::Label(score, "Score", "0", {{0.5f, 0.5f}, {-10, 0}, {140, 44}}, 34);
  ui::Label(score, "EventsLabel", "EVENTS", {{1, 0.5f}, {-70, 12}, {90, 18}}, 14);
  h.events = &ui::Label(score, "Events", "0", {{1, 0.5f}, {-70, -11}, {90, 27}}, 22);

  GameControl(hud, "PauseButton", "II", {{1, 1}, {-50, -40}, {64, 56}},
              GameButton::ButtonType::Puase);
  // Its name is looked up later, by BuildGameHud() to hide it and by the event HUD to bind it, so
  // the name must stay the same in all three places.
  GameControl(hud, "ResetCheckpoint", "CHECKPOINT", {{1, 1}, {-170, -40}, {150, 56}},
              GameButton::ButtonType::ResetCheckpoint);
  GameControl(hud, "ChatButton", "CHAT", {{0, 1}, {60, -100}, {100, 44}},
              GameButton::ButtonType::Chat);
  GameControl(hud, "FriendsButton", "CLOSE", {{0, 1}, {170, -100}, {100, 44}},
              GameButton::ButtonType::Friends);
  AddTouchControls(hud);
}

}  // namespace

// `canvas` and `camera` must outlive the GameUI, which keeps pointers to the canvas and to the
// blur on the camera. The result refers to components in the scene and owns none of them.
GameHud BuildGameHud(engine::Scene& scene, engine::Entity& canvas, engine::Camera& camera,
                     std::vector<engine::Entity*> objectsLow) {
  auto& ui = scene.CreateRoot("GameUI").Add<gravelon::GameUI>();
  ui.CanvasRoot = &canvas;
  ui.panelEffects.fadeOut = &LeaveFade();

  auto& hud = ui::Stretched(canvas, "HUD");
  ui.gameUIRect = &hud;
  // Has to come before the lookup below, since it makes the button that is then hidden.
  Hud(hud, ui);
  // The ResetCheckpoint button waits for a challenge to offer it.
  Child(hud, "ResetCheckpoint").SetActive(false);

  auto& mapFrame = ui::Panel(hud, "Minimap", {{0, 0}, {110, 110}, {188, 188}}).entity();
  auto& mapImage = ui::Node(mapFrame, "Map", {{0.5f, 0.5f}, {0, 0}, {180, 180}});
  auto& minimap = mapFrame.Add<platform::Minimap>();
  minimap.image = &mapImage.Add<engine::RawImage>();
  minimap.roads = &city::CityRoadGraph();

  auto& pause = ui::FullScreenPanel(canvas, "Pause", {0.02f, 0.03f, 0.05f, 0.55f}).entity();
  ui.puaseUIRect = &pause;
  ui::Label(pause, "Title", "PAUSED", {{0.5f, 1}, {0, -50}, {600, 70}}, 52);
  // The three buttons share this height. Their centres are 260 apart and they are 220 wide, so 40
  // lies between neighbours.
  const float y = -130;
  GameControl(pause, "Resume", "RESUME", {{0.5f, 1}, {-260, y}, {220, 60}},
              GameButton::ButtonType::Resume);
  GameControl(pause, "Restart", "RESTART", {{0.5f, 1}, {0, y}, {220, 60}},
              GameButton::ButtonType::Restart);
  GameControl(pause, "Garage", "GARAGE", {{0.5f, 1}, {260, y}, {220, 60}},
              GameButton::ButtonType::Garage);

  SettingsTargets targets;
  targets.mainCamera = &camera;
  // Moved, not copied: `objectsLow` must not be read after this line.
  targets.objectsLow = std::move(objectsLow);
  targets.contactButtons = false;
  auto settings = AddSettingsPanel(scene, canvas, targets);
  // The pause menu shows the sound controls of the settings; the rest of the panel is
  // there (hidden) so that the settings apply as stored.
  settings.panel.transform().SetParent(&pause.transform(), false);
  if (auto* rect = settings.panel.Get<engine::RectTransform>()) rect->anchoredPosition = {0, -90};
  // Only the panel's own background turns transparent, so the pause menu's tint shows through; the
  // sound controls keep their colours.
  if (auto* background = settings.panel.Get<engine::Image>()) background->color.a = 0;
  // These must match the names of the settings panel's direct children exactly. A control missing
  // from the set is hidden by the loop below, and a new sound control needs both its label and its
  // slider listed.
  const std::set<std::string> sound = {"MuteAll",          "GameVolumeLabel", "GameVolume",
                                       "MusicVolumeLabel", "MusicVolume",     "VehicleVolumeLabel",
                                       "VehicleVolume"};
  for (const std::string& name : sound) Child(settings.panel, name);  // each one is there
  for (const auto& child : settings.panel.children())
    if (!sound.count(child->name)) child->SetActive(false);
  // Comes after the settings panel has moved in, so this one switch hides the menu and the sound
  // controls together.
  pause.SetActive(false);

  auto& blur = camera.entity().Add<platform::BlurEffect>();
  // Added now but off, so the camera draws sharply until the blur is enabled through
  // `ui.blurEffect`.
  blur.set_enabled(false);
  ui.blurEffect = &blur;

  // Fully opaque, unlike the pause panel, so it hides the scene behind it when shown.
  auto& loading = ui::FullScreenPanel(canvas, "LoadingPanel", {0.02f, 0.02f, 0.04f, 1}).entity();
  ui.panelEffects.loadingPanel = &loading;
  ui::Label(loading, "Title", "LOADING", {{0.5f, 0.5f}, {0, 40}, {600, 70}}, 48);
  ui.panelEffects.loadingBar = &ui::Bar(loading, "Bar", {{0.5f, 0}, {0, 90}, {800, 18}}, 0);
  ui.panelEffects.loadingText =
      &ui::Label(loading, "Text", "0 %", {{0.5f, 0}, {0, 126}, {200, 30}}, 22);
  loading.SetActive(false);
  return {ui, settings.settings, minimap};
}

}  // namespace content::game
