/*
 * Moves each player setting between the profile store, the panel's controls and the running game.
 * Loading reads a stored value, shows it on its control silently and hands it to an Apply
 * function; a setter goes the other way, from control or argument to Apply and then to the store.
 * Both routes share the Apply functions, which write the vehicle controller's settings and
 * whichever engine objects are wired up, skipping null ones. Settings picked from four options are
 * range-checked there, and the result tells the loader whether a toggle may be selected. The frame
 * counter depends on a flag set the same way.
 */
#include "settings/game_settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/profile_store.h"
#include "engine/app.h"
#include "engine/game_clock.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "platform/vehicle/controller_settings.h"
#include "settings/camera_shake_switch.h"

namespace gravelon {
namespace {

// ApplyQuality compares the active scene's build index with this before moving the far plane, so
// it has to follow the game scene if the scene order changes.
constexpr int kGameSceneIndex = 2;

platform::ControllerSettings& Controller() { return platform::ControllerSettings::Get(); }

// A 0..1 setting as stored; an edited profile's value outside the range is clamped, a
// value that is not a number falls back to the default.
float ReadUnit(const char* key, float defaultValue) {
  // The finite test has to decide first, because std::clamp lets a NaN through. A stored 1.7
  // becomes 1 and -0.2 becomes 0, while an infinity gives the default rather than an end of the
  // range.
  const float value = ProfileStore::ReadFloat(key, defaultValue);
  return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : defaultValue;
}

// Showing a stored value must not fire the control's change event, or loading would run the bound
// setter and write the value straight back to the profile.
void ShowOn(engine::Toggle* toggle, bool on) {
  if (toggle) toggle->SetIsOnWithoutNotify(on);
}

void ShowValue(engine::Slider* slider, float value) {
  if (slider) slider->SetValueWithoutNotify(value);
}

// Switches on option `index` of a group of four toggles (its group turns the others off).
void Select(const std::array<engine::Toggle*, 4>& options, int index) {
  // The index is not checked here: callers select only after the matching Apply function has
  // returned true, which proves it is 0..3.
  if (engine::Toggle* t = options[index]) t->SetIsOnWithoutNotify(true);
}

// One range serves control type, quality, frame rate and grading table, since each is a group of
// four toggles. A fifth option in one of them needs its own check and a larger array in Select.
bool ValidChoice(int choice) { return choice >= 0 && choice <= 3; }

}  // namespace

int GameSettings::FrameRateOf(int choice) {
  // Indexed by choice, so the order must match the toggles passed to Select: the default choice 2
  // gives 60. The -1 is for direct callers; ApplyFrameRate rejects a bad choice before it asks.
  static constexpr int kRates[] = {40, 50, 60, 120};
  return ValidChoice(choice) ? kRates[choice] : -1;
}

void GameSettings::OnCreated() { manage = this; }

void GameSettings::OnDestroyed() {
  // A newer instance may already have registered itself before this one goes; clearing without the
  // test would drop that one's pointer.
  if (manage == this) manage = nullptr;
}

void GameSettings::OnFirstFrame() { GetSettings(); }

void GameSettings::OnFrame() {
  // The average advances only while the counter is shown, so after being switched back on it
  // continues from its last value.
  if (!Controller().showFrameRate) return;
  // An exponential average of real frame time, so pausing does not stop the counter.
  deltaTime += (engine::GameClock::realFrameSeconds() - deltaTime) * 0.1f;
  // The test for a positive average keeps the division from running before any frame time has been
  // counted. Rounding is upwards: an average of 0.0165 s is 60.6 frames per second and reads 61.
  if (settings.graphics.fpsText && deltaTime > 0)
    settings.graphics.fpsText->text = std::to_string(static_cast<int>(std::ceil(1.0f / deltaTime)));
}

// The second argument of each read is the value a fresh profile starts with. Nothing is written
// here, so an untouched setting stays absent from the store and follows a later change of its
// default.
void GameSettings::GetSettings() {
  auto& gameplay = settings.gameplay;
  auto& graphics = settings.graphics;
  auto& sounds = settings.sounds;

  // Loading calls the Apply function rather than the setter, so it does not mark the pointer as
  // the last input device. A stored mode outside 0..3 leaves both the controller and the toggles
  // as they were.
  const int mode = ProfileStore::ReadInt("SettingMobileController", 0);
  if (ApplyMobileController(mode))
    Select({gameplay.controls.buttons, gameplay.controls.steer, gameplay.controls.gyro,
            gameplay.controls.joystick},
           mode);

  const float sensitivity = ReadUnit("SettingSensitivity", 0.75f);
  ShowValue(gameplay.sensitivity, sensitivity);
  ApplySensitivity(sensitivity);

  const float gravity = ReadUnit("SettingGravity", 0.75f);
  ShowValue(gameplay.gravity, gravity);
  ApplyGravity(gravity);

  const bool vibration = ProfileStore::ReadBool("SettingVibration", false);
  ShowOn(gameplay.vibrate, vibration);
  ApplyVibration(vibration);

  const bool cameraShake = ProfileStore::ReadBool("SettingCameraShake", false);
  ShowOn(gameplay.cameraShake, cameraShake);
  ApplyCameraShake(cameraShake);

  const bool kilometres = ProfileStore::ReadBool("SettingUnits", true);
  ShowOn(gameplay.units, kilometres);
  ApplyUnits(kilometres);

  // Applied when the game scene starts; shown here so the toggle tells the truth.
  ShowOn(gameplay.traffic, ProfileStore::ReadBool("SettingTrafficSystem", true));

  const bool muted = ProfileStore::ReadBool("SettingMuteVolume", false);
  ShowOn(sounds.muteAll, muted);
  ApplyMute(muted);

  // Volumes are applied even when the game is muted: muting acts on the listener, so the mixers
  // already hold the right levels when sound returns.
  const float game = ReadUnit("SettingGameVolume", 1.0f);
  ApplyVolume(sounds.gameMixer, Controller().gameVolume, game);
  ShowValue(sounds.game, game);
  const float music = ReadUnit("SettingMusicVolume", 0.8f);
  ApplyVolume(sounds.musicMixer, Controller().musicVolume, music);
  ShowValue(sounds.music, music);
  const float vehicle = ReadUnit("SettingVehicleVolume", 0.9f);
  ApplyVolume(sounds.vehicleMixer, Controller().vehicleVolume, vehicle);
  ShowValue(sounds.vehicle, vehicle);

  // A fresh profile starts at level 1, which keeps the ObjectsLow entities hidden and fog off.
  const int quality = ProfileStore::ReadInt("SettingQuality", 1);
  if (ApplyQuality(quality))
    Select({graphics.quality.low, graphics.quality.medium, graphics.quality.high,
            graphics.quality.ultra},
           quality);

  const int frameRate = ProfileStore::ReadInt("SettingFrameRate", 2);
  if (ApplyFrameRate(frameRate))
    Select({graphics.framerate.f30, graphics.framerate.f45, graphics.framerate.f60,
            graphics.framerate.f120},
           frameRate);

  const int grading = ProfileStore::ReadInt("SettingGradingColorEffect", 0);
  if (ApplyGrading(grading))
    Select({graphics.gradingEffects.effect1, graphics.gradingEffects.effect2,
            graphics.gradingEffects.effect3, graphics.gradingEffects.effect4},
           grading);

  const bool shadows = ProfileStore::ReadBool("SettingShadow", false);
  ShowOn(graphics.shadows, shadows);
  ApplyShadow(shadows);

  const bool effects = ProfileStore::ReadBool("SettingEffects", false);
  ShowOn(graphics.effects, effects);
  ApplyEffects(effects);

  const bool showFPS = ProfileStore::ReadBool("SettingShowFPS", false);
  ShowOn(graphics.showFPS, showFPS);
  ApplyShowFPS(showFPS);
}

// ---- setters ----

void GameSettings::SetMobileController(int mode) {
  // Choosing an on-screen control type brings the on-screen controls up, as a touch
  // does, until the next key or pad input.
  if (ApplyMobileController(mode)) engine::Input::SetLastDevice(engine::InputDevice::Pointer);
  ProfileStore::WriteInt("SettingMobileController", mode);
}

void GameSettings::SetSensitivity() {
  // Without its slider there is no value to take, so nothing is applied and the stored setting
  // survives. The other setters that read a control follow the same rule.
  if (!settings.gameplay.sensitivity) return;
  const float value = settings.gameplay.sensitivity->value();
  ApplySensitivity(value);
  ProfileStore::WriteFloat("SettingSensitivity", value);
}

void GameSettings::SetGravity() {
  if (!settings.gameplay.gravity) return;
  const float value = settings.gameplay.gravity->value();
  ApplyGravity(value);
  ProfileStore::WriteFloat("SettingGravity", value);
}

// There is no Apply function for traffic; the new choice only waits in the profile.
void GameSettings::SetTrafficSystem(bool modeTraffic) {
  ProfileStore::WriteBool("SettingTrafficSystem", modeTraffic);
}

void GameSettings::SetVibration() {
  if (!settings.gameplay.vibrate) return;
  const bool on = settings.gameplay.vibrate->isOn();
  ApplyVibration(on);
  ProfileStore::WriteBool("SettingVibration", on);
}

void GameSettings::SetUnits() {
  if (!settings.gameplay.units) return;
  const bool kilometres = settings.gameplay.units->isOn();
  ApplyUnits(kilometres);
  ProfileStore::WriteBool("SettingUnits", kilometres);
}

void GameSettings::SetCameraShake() {
  if (!settings.gameplay.cameraShake) return;
  const bool on = settings.gameplay.cameraShake->isOn();
  ApplyCameraShake(on);
  ProfileStore::WriteBool("SettingCameraShake", on);
}

void GameSettings::SetMuteVolume() {
  if (!settings.sounds.muteAll) return;
  const bool muted = settings.sounds.muteAll->isOn();
  ApplyMute(muted);
  ProfileStore::WriteBool("SettingMuteVolume", muted);
}

void GameSettings::SetGameVolume() {
  if (!settings.sounds.game) return;
  const float value = settings.sounds.game->value();
  ApplyVolume(settings.sounds.gameMixer, Controller().gameVolume, value);
  ProfileStore::WriteFloat("SettingGameVolume", value);
}

void GameSettings::SetMusicVolume() {
  if (!settings.sounds.music) return;
  const float value = settings.sounds.music->value();
  ApplyVolume(settings.sounds.musicMixer, Controller().musicVolume, value);
  ProfileStore::WriteFloat("SettingMusicVolume", value);
}

void GameSettings::SetVehicleVolume() {
  if (!settings.sounds.vehicle) return;
  const float value = settings.sounds.vehicle->value();
  ApplyVolume(settings.sounds.vehicleMixer, Controller().vehicleVolume, value);
  ProfileStore::WriteFloat("SettingVehicleVolume", value);
}

void GameSettings::SetQuality(int current) {
  ApplyQuality(current);
  ProfileStore::WriteInt("SettingQuality", current);
}

void GameSettings::SetFrameRate(int current) {
  ApplyFrameRate(current);
  ProfileStore::WriteInt("SettingFrameRate", current);
}

void GameSettings::SetGradingColorEffect(int current) {
  ApplyGrading(current);
  ProfileStore::WriteInt("SettingGradingColorEffect", current);
}

void GameSettings::SetShadow() {
  if (!settings.graphics.shadows) return;
  const bool on = settings.graphics.shadows->isOn();
  ApplyShadow(on);
  ProfileStore::WriteBool("SettingShadow", on);
}

void GameSettings::SetEffects() {
  if (!settings.graphics.effects) return;
  const bool on = settings.graphics.effects->isOn();
  ApplyEffects(on);
  ProfileStore::WriteBool("SettingEffects", on);
}

void GameSettings::SetShowFPS() {
  if (!settings.graphics.showFPS) return;
  const bool on = settings.graphics.showFPS->isOn();
  ApplyShowFPS(on);
  ProfileStore::WriteBool("SettingShowFPS", on);
}

// ---- applying ----

bool GameSettings::ApplyMobileController(int mode) {
  // Checked before the write, so a bad mode never reaches the controller settings.
  if (!ValidChoice(mode)) return false;
  Controller().mobileInputType = mode;
  return true;
}

void GameSettings::ApplySensitivity(float value) {
  // The 0..1 slider becomes 0..10 for the controller, so the default 0.75 gives 7.5. Buttons and
  // gyro share the one slider.
  Controller().buttonSensitivity = value * 10;
  Controller().gyroSensitivity = value * 10;
}

void GameSettings::ApplyGravity(float value) { Controller().buttonGravity = value * 10; }

void GameSettings::ApplyVibration(bool on) { Controller().vibration = on; }

void GameSettings::ApplyCameraShake(bool on) {
  if (!mainCamera) return;
  // The shake component is optional on the camera; without it the choice has no effect in this
  // scene.
  if (auto* shake = mainCamera->Get<CameraShakeSwitch>()) shake->set_enabled(on);
}

// The controller keeps a unit code, not a flag: 0 is kilometres, so the toggle's true maps to 0.
void GameSettings::ApplyUnits(bool kilometres) { Controller().units = kilometres ? 0 : 1; }

void GameSettings::ApplyMute(bool muted) {
  Controller().muteAll = muted;
  // The mixers are left alone, so unmuting brings back the levels the sliders show. Those sliders
  // are locked while muted.
  engine::AudioListener::set_volume(muted ? 0 : 1);
  for (engine::Slider* slider :
       {settings.sounds.game, settings.sounds.music, settings.sounds.vehicle})
    if (slider) slider->interactable = !muted;
}

void GameSettings::ApplyVolume(engine::AudioMixer* mixer, float& controllerVolume, float value) {
  // The controller gets the plain 0..1 value and the mixer gets decibels: 0.9 is stored as 0.9 but
  // sent as 0.9 * 80 - 80 = -8 dB.
  controllerVolume = value;
  if (mixer) mixer->SetFloat("volume", VolumeToDecibels(value));
}

bool GameSettings::ApplyQuality(int level) {
  if (!ValidChoice(level)) return false;
  engine::RenderQuality::SetLevel(level);
  Controller().qualityCode = level;
  // The garage is a closed room: only the open city needs the far plane moved.
  engine::Scene* scene = engine::Scenes::Active();
  // Level 0 sees 200 units far and level 3 sees 500. In any other scene the camera keeps its own
  // far plane.
  if (mainCamera && scene && scene->buildIndex() == kGameSceneIndex)
    mainCamera->farClipPlane = 200.0f + 100.0f * level;
  // Levels 2 and 3 show these entities and 0 and 1 hide them; fog below uses the same threshold,
  // so the two change together.
  for (engine::Entity* object : ObjectsLow)
    if (object) object->SetActive(level >= 2);
  engine::SceneLighting::fog = level >= 2;
  return true;
}

bool GameSettings::ApplyFrameRate(int choice) {
  if (!ValidChoice(choice)) return false;
  Controller().frameRateCode = choice;
  engine::App::targetFramesPerSecond = FrameRateOf(choice);
  return true;
}

bool GameSettings::ApplyGrading(int table) {
  if (!ValidChoice(table)) return false;
  Controller().gradingCode = table;
  auto& luts = settings.graphics.gradingColorLuts;
  // With fewer tables than choices the picked code is still kept and accepted, but the current
  // lookup table stays in place.
  if (settings.graphics.gradingColor && table < static_cast<int>(luts.size()))
    settings.graphics.gradingColor->lookupTable = luts[table];
  return true;
}

void GameSettings::ApplyShadow(bool on) {
  Controller().shadows = on;
  if (settings.graphics.projectedShadow) settings.graphics.projectedShadow->SetActive(on);
}

void GameSettings::ApplyEffects(bool on) {
  Controller().effects = on;
  // Only the grading component is switched; its table is set separately by ApplyGrading, so a
  // table can be picked while effects are off.
  if (settings.graphics.gradingColor) settings.graphics.gradingColor->set_enabled(on);
}

void GameSettings::ApplyShowFPS(bool on) {
  // OnFrame reads this flag to decide whether to update the text, so the flag and the text's
  // visibility must change together.
  Controller().showFrameRate = on;
  if (settings.graphics.fpsText) settings.graphics.fpsText->entity().SetActive(on);
}

}  // namespace gravelon
