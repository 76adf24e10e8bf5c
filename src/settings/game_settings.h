#pragma once
// The settings model and the handler of the settings panel. On its first frame it loads
// every setting from the profile store and applies it (vehicle controller settings,
// audio mixers and listener, quality, frame rate, colour grading, camera, scene
// objects); each setter applies one change and stores it at once. One per scene, in
// `manage` from creation until destroyed.
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/object.h"
#include "engine/render/renderer.h"
#include "engine/session_resets.h"
#include "engine/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "platform/grading/color_grading.h"

namespace gravelon {

class GameSettings : public engine::Component {
 public:
  struct Controls {
    engine::Toggle* buttons = nullptr;
    engine::Toggle* steer = nullptr;
    engine::Toggle* gyro = nullptr;
    engine::Toggle* joystick = nullptr;
  };
  struct Gameplay {
    Controls controls;
    engine::Slider* sensitivity = nullptr;
    engine::Slider* gravity = nullptr;
    engine::Toggle* traffic = nullptr;
    engine::Toggle* vibrate = nullptr;
    engine::Toggle* units = nullptr;
    engine::Toggle* cameraShake = nullptr;
  };
  struct Quality {
    engine::Toggle* low = nullptr;
    engine::Toggle* medium = nullptr;
    engine::Toggle* high = nullptr;
    engine::Toggle* ultra = nullptr;
  };
  // Named after the rates they once had: f30 sets 40 fps and f45 sets 50.
  struct Framerate {
    engine::Toggle* f30 = nullptr;
    engine::Toggle* f45 = nullptr;
    engine::Toggle* f60 = nullptr;
    engine::Toggle* f120 = nullptr;
  };
  struct GradingEffects {
    engine::Toggle* effect1 = nullptr;
    engine::Toggle* effect2 = nullptr;
    engine::Toggle* effect3 = nullptr;
    engine::Toggle* effect4 = nullptr;
  };
  struct Graphics {
    Quality quality;
    Framerate framerate;
    GradingEffects gradingEffects;
    engine::Toggle* shadows = nullptr;
    engine::Toggle* effects = nullptr;
    engine::Toggle* showFPS = nullptr;
    engine::Entity* projectedShadow = nullptr;
    platform::ColorGrading* gradingColor = nullptr;
    std::vector<std::shared_ptr<engine::Texture2D>> gradingColorLuts;  // four tables
    engine::Text* fpsText = nullptr;
  };
  struct Sounds {
    engine::AudioMixer* gameMixer = nullptr;
    engine::AudioMixer* musicMixer = nullptr;
    engine::AudioMixer* vehicleMixer = nullptr;
    engine::Toggle* muteAll = nullptr;
    engine::Slider* game = nullptr;
    engine::Slider* music = nullptr;
    engine::Slider* vehicle = nullptr;
  };
  struct Settings {
    Gameplay gameplay;
    Graphics graphics;
    Sounds sounds;
  };

  static inline GameSettings* manage = nullptr;
  static inline const bool manageReset_ =
      engine::SessionResets::Add("GameSettings::manage", [] { manage = nullptr; });

  engine::Camera* mainCamera = nullptr;
  Settings settings;
  float deltaTime = 0;                      // smoothed unscaled frame time for the counter, seconds
  std::vector<engine::Entity*> ObjectsLow;  // shown at high and ultra quality only

  // Loads and applies every stored setting.
  void GetSettings();

  // Bound to the panel's controls; those without an argument read their control.
  void SetMobileController(int mode);
  void SetSensitivity();
  void SetGravity();
  void SetTrafficSystem(bool modeTraffic);
  void SetVibration();
  void SetUnits();
  void SetCameraShake();
  void SetMuteVolume();
  void SetGameVolume();
  void SetMusicVolume();
  void SetVehicleVolume();
  void SetQuality(int current);
  void SetFrameRate(int current);
  void SetGradingColorEffect(int current);
  void SetShadow();
  void SetEffects();
  void SetShowFPS();

  // Slider 0..1 to the mixers' "volume": 0 is -80 dB (silent), 1 is 0 dB, linear in dB.
  static float VolumeToDecibels(float value) { return value * 80 - 80; }
  // The target frame rate of each frame-rate choice 0..3.
  static int FrameRateOf(int choice);

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  bool ApplyMobileController(int mode);
  void ApplySensitivity(float value);
  void ApplyGravity(float value);
  void ApplyVibration(bool on);
  void ApplyCameraShake(bool on);
  void ApplyUnits(bool kilometres);
  void ApplyMute(bool muted);
  void ApplyVolume(engine::AudioMixer* mixer, float& controllerVolume, float value);
  bool ApplyQuality(int level);
  bool ApplyFrameRate(int choice);
  bool ApplyGrading(int table);
  void ApplyShadow(bool on);
  void ApplyEffects(bool on);
  void ApplyShowFPS(bool on);
};

}  // namespace gravelon
