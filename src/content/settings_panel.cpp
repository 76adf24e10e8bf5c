/*
 * Builds the settings panel in three columns and ties it to a GameSettings component. Small
 * helpers make the headings, switches, sliders and rows of four; each control's pointer is stored
 * in the controller's settings, and its listener calls the matching setter there. The controls
 * themselves carry no settings logic. The colour looks are lookup textures computed here once and
 * shared by later panels. Camera grading and the contact buttons are added just when the targets
 * ask for them.
 */
#include "content/settings_panel.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "content/named_child.h"
#include "content/ui_builder.h"
#include "engine/audio/audio.h"
#include "platform/grading/color_grading.h"
#include "settings/toggle_setting.h"

namespace content {
namespace {

using engine::Entity;
using gravelon::GameSettings;

// Columns are 360 wide with centres 400 apart, which leaves 40 units between them and 30 at each
// side of the 1220 wide panel.
constexpr float kColumnWidth = 360;
constexpr float kLeft = -400, kMiddle = 0, kRight = 400;

void Heading(Entity& panel, const std::string& name, const std::string& text, float x, float y,
             int fontSize = 20) {
  ui::Label(panel, name, text, {{0.5f, 0.5f}, {x, y}, {kColumnWidth, 34}}, fontSize);
}

engine::Toggle& Option(Entity& panel, const std::string& name, const std::string& label, float x,
                       float y) {
  return ui::Toggle(panel, name, label, {{0.5f, 0.5f}, {x, y}, {kColumnWidth, 40}});
}

engine::Slider& Level(Entity& panel, const std::string& name, float x, float y) {
  return ui::Slider(panel, name, {{0.5f, 0.5f}, {x, y}, {kColumnWidth - 20, 24}});
}

// A row of four options of which one is on; picking one runs `pick` with its index.
std::array<engine::Toggle*, 4> Choice(Entity& panel, const std::string& name, float x, float y,
                                      const std::array<const char*, 4>& names,
                                      const std::array<const char*, 4>& labels,
                                      std::function<void(int)> pick) {
  Entity& row = ui::Node(panel, name, {{0.5f, 0.5f}, {x, y}, {kColumnWidth, 40}});
  auto& group = row.Add<engine::ToggleGroup>();
  std::array<engine::Toggle*, 4> toggles{};
  // Each option gets a cell of 90, with centres at -135, -45, 45 and 135. The toggles are 84 wide,
  // so 6 units separate neighbours.
  const float width = kColumnWidth / 4;
  for (int i = 0; i < 4; ++i) {
    auto& toggle = ui::Toggle(row, names[i], "",
                              {{0.5f, 0.5f}, {(i - 1.5f) * width, 0}, {width - 6, 40}}, &group);
    Entity& o = toggle.entity();
    // The toggle was made with an empty label; this caption serves instead, so that its pointer
    // can be given to the ToggleSetting.
    auto& caption = ui::ControlLabel(o, "", {{}, {}, {width - 6, 40}});
    caption.fontSize = 16;
    auto& setting = o.Add<gravelon::ToggleSetting>();
    setting.textInfo = labels[i];
    setting.toggleUI.textUI = &caption;
    // Relies on ui::Toggle making a child of this name; without it Child throws MissingObject and
    // the panel is not built.
    setting.toggleUI.checkmark = Child(o, "Checkmark").Get<engine::Image>();
    setting.toggleUI.color = ui::kAccent;
    // `pick` and `i` are copied, because both are gone once Choice has returned and the listener
    // runs later.
    setting.OnClickDown.AddListener([pick, i] { pick(i); });
    toggles[i] = &toggle;
  }
  return toggles;
}

// The looks can leave the 0 to 1 range: white under the warm one has red 1 * 1.08 + 0.03 = 1.11,
// which is cut to 1. Alpha is always 1.
engine::Color Clamped(float r, float g, float b) {
  auto c = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
  return {c(r), c(g), c(b), 1};
}

// Samples `look` on a grid of 16 steps per channel, stored as 16 tiles of 16 x 16 side by side.
// Red runs along x within a tile, green along y, and blue rises from tile to tile. Texel x = 37,
// for example, is column 5 of tile 2, so red is 5/15 and blue 2/15. Dividing by 15 and not 16
// makes the last step reach exactly 1.
std::shared_ptr<engine::Texture2D> LookupTable(
    const char* name, const std::function<engine::Color(float, float, float)>& look) {
  auto table = std::make_shared<engine::Texture2D>(256, 16, name);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 256; ++x)
      table->SetPixel(x, y, look((x % 16) / 15.0f, y / 15.0f, (x / 16) / 15.0f));
  return table;
}

// The weights sum to 1, so a grey keeps its own value and the vivid look gives it no tint.
float Luma(float r, float g, float b) { return 0.299f * r + 0.587f * g + 0.114f * b; }

}  // namespace

const std::vector<std::shared_ptr<engine::Texture2D>>& GradingLookupTables() {
  static const std::vector<std::shared_ptr<engine::Texture2D>> tables = {
      LookupTable("GradingWarm",
                  [](float r, float g, float b) {
                    return Clamped(r * 1.08f + 0.03f, g * 1.01f, b * 0.86f);
                  }),
      LookupTable("GradingCool",
                  [](float r, float g, float b) {
                    return Clamped(r * 0.88f, g * 0.98f, b * 1.1f + 0.03f);
                  }),
      LookupTable("GradingVivid",
                  [](float r, float g, float b) {
                    const float l = Luma(r, g, b);
                    // First moves the channel 1.4 times as far from the luma, for stronger colour,
                    // then 1.1 times as far from 0.5, for contrast. A grey of 0.8 is untouched by
                    // the first step and becomes 0.83 in the second.
                    auto v = [l](float c) { return (l + (c - l) * 1.4f - 0.5f) * 1.1f + 0.5f; };
                    return Clamped(v(r), v(g), v(b));
                  }),
      LookupTable("GradingNoir",
                  [](float r, float g, float b) {
                    // Contrast around the middle: a luma of 0.75 becomes 0.8, 0.25 becomes 0.2,
                    // and 0.5 stays.
                    const float l = (Luma(r, g, b) - 0.5f) * 1.2f + 0.5f;
                    return Clamped(l, l, l);
                  }),
  };
  // The tables are made on the first call and then kept. Their order is that of the WARM, COOL,
  // VIVID and NOIR options, whose index goes to SetGradingColorEffect.
  return tables;
}

SettingsPanel AddSettingsPanel(engine::Scene& scene, Entity& canvas,
                               const SettingsTargets& targets) {
  // The controller sits on its own root so that the settings apply even while the panel
  // is hidden.
  auto& controller = scene.CreateRoot("GameSettings").Add<GameSettings>();
  GameSettings::Settings& s = controller.settings;
  controller.mainCamera = targets.mainCamera;
  controller.ObjectsLow = targets.objectsLow;

  Entity& panel = ui::Panel(canvas, "Settings", {{0.5f, 0.5f}, {0, 0}, {1220, 620}}).entity();
  // The listeners capture this reference, which names the component itself and so stays good after
  // the function returns. The GameSettings must live as long as the controls that call it.
  auto& gs = controller;

  // Gameplay
  Heading(panel, "GameplayTitle", "GAMEPLAY", kLeft, 290, 26);
  Heading(panel, "ControlsLabel", "CONTROLS", kLeft, 245);
  auto controls =
      Choice(panel, "Controls", kLeft, 205, {"Buttons", "Steer", "Gyro", "Joystick"},
             {"BUTTONS", "WHEEL", "TILT", "STICK"}, [&gs](int i) { gs.SetMobileController(i); });
  s.gameplay.controls = {controls[0], controls[1], controls[2], controls[3]};
  Heading(panel, "SensitivityLabel", "SENSITIVITY", kLeft, 155);
  s.gameplay.sensitivity = &Level(panel, "Sensitivity", kLeft, 125);
  s.gameplay.sensitivity->onValueChanged.AddListener([&gs](float) { gs.SetSensitivity(); });
  Heading(panel, "GravityLabel", "GRAVITY", kLeft, 85);
  s.gameplay.gravity = &Level(panel, "Gravity", kLeft, 55);
  s.gameplay.gravity->onValueChanged.AddListener([&gs](float) { gs.SetGravity(); });
  s.gameplay.traffic = &Option(panel, "Traffic", "TRAFFIC", kLeft, 0);
  // This setter receives the new state directly. The other switches and the sliders call setters
  // without an argument, so those controls must be stored in `s` for their values to be found
  // there.
  s.gameplay.traffic->onValueChanged.AddListener([&gs](bool on) { gs.SetTrafficSystem(on); });
  s.gameplay.vibrate = &Option(panel, "Vibrate", "VIBRATION", kLeft, -50);
  s.gameplay.vibrate->onValueChanged.AddListener([&gs](bool) { gs.SetVibration(); });
  s.gameplay.units = &Option(panel, "Units", "SPEED IN KM/H", kLeft, -100);
  s.gameplay.units->onValueChanged.AddListener([&gs](bool) { gs.SetUnits(); });
  s.gameplay.cameraShake = &Option(panel, "CameraShake", "CAMERA SHAKE", kLeft, -150);
  s.gameplay.cameraShake->onValueChanged.AddListener([&gs](bool) { gs.SetCameraShake(); });

  // Graphics
  Heading(panel, "GraphicsTitle", "GRAPHICS", kMiddle, 290, 26);
  Heading(panel, "QualityLabel", "QUALITY", kMiddle, 245);
  auto quality = Choice(panel, "Quality", kMiddle, 205, {"Low", "Medium", "High", "Ultra"},
                        {"LOW", "MEDIUM", "HIGH", "ULTRA"}, [&gs](int i) { gs.SetQuality(i); });
  s.graphics.quality = {quality[0], quality[1], quality[2], quality[3]};
  Heading(panel, "FrameRateLabel", "FRAME RATE", kMiddle, 155);
  // The setter gets the option's index, not the rate: picking 60 passes 2. Reordering the options
  // changes what each one selects.
  auto rates = Choice(panel, "FrameRate", kMiddle, 115, {"Fps40", "Fps50", "Fps60", "Fps120"},
                      {"40", "50", "60", "120"}, [&gs](int i) { gs.SetFrameRate(i); });
  s.graphics.framerate = {rates[0], rates[1], rates[2], rates[3]};
  Heading(panel, "GradingLabel", "COLOUR GRADING", kMiddle, 65);
  auto grading =
      Choice(panel, "Grading", kMiddle, 25, {"Effect1", "Effect2", "Effect3", "Effect4"},
             {"WARM", "COOL", "VIVID", "NOIR"}, [&gs](int i) { gs.SetGradingColorEffect(i); });
  s.graphics.gradingEffects = {grading[0], grading[1], grading[2], grading[3]};
  s.graphics.effects = &Option(panel, "Effects", "COLOUR EFFECTS", kMiddle, -30);
  s.graphics.effects->onValueChanged.AddListener([&gs](bool) { gs.SetEffects(); });
  s.graphics.shadows = &Option(panel, "Shadows", "SHADOWS", kMiddle, -80);
  s.graphics.shadows->onValueChanged.AddListener([&gs](bool) { gs.SetShadow(); });
  s.graphics.showFPS = &Option(panel, "ShowFPS", "SHOW FPS", kMiddle, -130);
  s.graphics.showFPS->onValueChanged.AddListener([&gs](bool) { gs.SetShowFPS(); });
  s.graphics.projectedShadow = targets.projectedShadow;
  s.graphics.gradingColorLuts = GradingLookupTables();
  // Without a camera gradingColor is left unset. A ColorGrading already on the camera is reused
  // with its enabled state as it is; a newly added one starts disabled, so building the panel does
  // not change the picture.
  if (targets.mainCamera) {
    Entity& camera = targets.mainCamera->entity();
    auto* effect = camera.Get<platform::ColorGrading>();
    if (!effect) {
      effect = &camera.Add<platform::ColorGrading>();
      effect->set_enabled(false);
    }
    s.graphics.gradingColor = effect;
  }
  // A child of the canvas and not of the panel, so that the counter can be seen while the settings
  // are closed. It starts hidden.
  auto& fps = ui::Label(canvas, "FPS", "", {{0, 1}, {70, -30}, {120, 40}}, 26);
  fps.entity().SetActive(false);
  s.graphics.fpsText = &fps;

  // Sound
  Heading(panel, "SoundTitle", "SOUND", kRight, 290, 26);
  s.sounds.muteAll = &Option(panel, "MuteAll", "MUTE ALL", kRight, 240);
  s.sounds.muteAll->onValueChanged.AddListener([&gs](bool) { gs.SetMuteVolume(); });
  s.sounds.gameMixer = &engine::AudioMixer::Get("game");
  s.sounds.musicMixer = &engine::AudioMixer::Get("music");
  s.sounds.vehicleMixer = &engine::AudioMixer::Get("vehicle");
  Heading(panel, "GameVolumeLabel", "GAME", kRight, 190);
  s.sounds.game = &Level(panel, "GameVolume", kRight, 160);
  s.sounds.game->onValueChanged.AddListener([&gs](float) { gs.SetGameVolume(); });
  Heading(panel, "MusicVolumeLabel", "MUSIC", kRight, 120);
  s.sounds.music = &Level(panel, "MusicVolume", kRight, 90);
  s.sounds.music->onValueChanged.AddListener([&gs](float) { gs.SetMusicVolume(); });
  Heading(panel, "VehicleVolumeLabel", "VEHICLE", kRight, 50);
  s.sounds.vehicle = &Level(panel, "VehicleVolume", kRight, 20);
  s.sounds.vehicle->onValueChanged.AddListener([&gs](float) { gs.SetVehicleVolume(); });

  gravelon::Contact* contact = nullptr;
  // When the buttons are not wanted no Contact is added and the returned pointer is null, so
  // callers must check it.
  if (targets.contactButtons) {
    auto& c = panel.Add<gravelon::Contact>();
    contact = &c;
    // Two buttons of 176 at 92 either side of the column's centre leave 8 units between them and
    // fill its 360 exactly.
    const glm::vec2 size{176, 44};
    ui::Button(panel, "Feedback", "FEEDBACK", {{0.5f, 0.5f}, {kRight - 92, -50}, size},
               [&c] { c.EmailUs(); });
    ui::Button(panel, "Rate", "RATE US", {{0.5f, 0.5f}, {kRight + 92, -50}, size},
               [&c] { c.ClickRateButton(); });
    ui::Button(panel, "PrivacyPolicy", "PRIVACY POLICY", {{0.5f, 0.5f}, {kRight - 92, -110}, size},
               [&c] { c.ClickPrivacyPolicyButton(); });
    ui::Button(panel, "Instagram", "INSTAGRAM", {{0.5f, 0.5f}, {kRight + 92, -110}, size},
               [&c] { c.ClickInstaButton(); });
    ui::Button(panel, "Youtube", "YOUTUBE", {{0.5f, 0.5f}, {kRight, -170}, size},
               [&c] { c.ClickYoutubeButton(); });
  }

  return {controller, panel, fps, contact};
}

}  // namespace content
