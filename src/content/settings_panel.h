#pragma once
// The settings panel: gameplay, graphics and sound controls, the feedback and social
// buttons, the frame-rate counter, and the GameSettings controller that loads and stores
// them. Paths of the controls, under the canvas given:
//
//   Settings/Controls/{Buttons,Steer,Gyro,Joystick}   mobile control type (one on)
//   Settings/Sensitivity, Settings/Gravity             sliders 0..1
//   Settings/{Traffic,Vibrate,Units,CameraShake}       toggles (Units on: km/h)
//   Settings/Quality/{Low,Medium,High,Ultra}           one on
//   Settings/FrameRate/{Fps40,Fps50,Fps60,Fps120}      one on
//   Settings/Grading/{Effect1,Effect2,Effect3,Effect4} colour-grading table, one on
//   Settings/{Effects,Shadows,ShowFPS}                 toggles
//   Settings/MuteAll                                   toggle
//   Settings/{GameVolume,MusicVolume,VehicleVolume}    sliders 0..1
//   Settings/{Feedback,Rate,PrivacyPolicy,Instagram,Youtube}   buttons (contactButtons)
//   FPS                                                the counter's text
#include <memory>
#include <vector>

#include "engine/object.h"
#include "engine/render/renderer.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "garage/contact.h"
#include "settings/game_settings.h"

namespace content {

// What the settings act on besides their own controls; each may be absent.
struct SettingsTargets {
  engine::Camera* mainCamera = nullptr;  // gets a colour-grading effect if it has none
  engine::Entity* projectedShadow = nullptr;
  std::vector<engine::Entity*> objectsLow;
  bool contactButtons = true;  // the garage's feedback and social buttons
};

struct SettingsPanel {
  gravelon::GameSettings& settings;  // on the root object "GameSettings"
  engine::Entity& panel;             // "Settings" under the canvas, shown
  engine::Text& fpsText;             // "FPS" under the canvas
  gravelon::Contact* contact;        // on the panel, with contactButtons
};

SettingsPanel AddSettingsPanel(engine::Scene& scene, engine::Entity& canvas,
                               const SettingsTargets& targets);

// The four colour-grading tables: warm, cool, vivid, black and white.
const std::vector<std::shared_ptr<engine::Texture2D>>& GradingLookupTables();

}  // namespace content
