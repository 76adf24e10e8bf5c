/*
 * Opens the profile when the boot scene starts, then steers the tilting background and the loading
 * bar each frame. StartGame begins a chain of two sequences that wait 2 and 1 seconds before the
 * load. OnFrame leaves the bar alone until sceneLoadingOperation is set.
 */
#include "core/starting.h"

#include "core/device_store.h"
#include "core/profile_store.h"
#include "engine/app.h"
#include "engine/game_clock.h"
#include "engine/input.h"
#include "engine/math_functions.h"
#include "platform/vehicle/controller_settings.h"

namespace gravelon {

void Starting::OnFirstFrame() {
  if (gameVersion) gameVersion->text = "V" + engine::App::version();
  CloudDataLoaded = DeviceStore::ReadBool("CloudDataLoaded", false);
  ProfileStore::Open(ProfileStore::FileNameFor(CloudDataLoaded));
  ProfileStore::WriteBool("Game", true);

  const float v = ProfileStore::ReadFloat("SettingMusicVolume", 0.8f);
  platform::ControllerSettings::Get().musicVolume = v;
  // Maps 0..1 onto -80..0, so the default 0.8 gives -16.
  if (musicMixer) musicMixer->SetFloat("volume", v * 80.0f - 80.0f);
}

void Starting::OnFrame() {
  const float dt = engine::GameClock::frameSeconds();
  const glm::vec3 a = engine::Input::acceleration();
  // Closes a twelfth of the gap at 60 frames a second; the clamp keeps a frame longer than 0.2 s
  // from overshooting.
  const float t = engine::math::Clamp(5.0f * dt, 0.0f, 1.0f);
  gyroInputX += (a.x * 125.0f - gyroInputX) * t;
  gyroInputY += (a.y * 125.0f - gyroInputY) * t;
  if (background) background->anchoredPosition = {gyroInputX, gyroInputY + 100.0f};

  if (sceneLoadingOperation) DriveLoadingBar(panelEffects, *sceneLoadingOperation, dt);
}

void Starting::StartGame() {
  if (startingGame) return;
  if (panelEffects.fadeOut && CanvasRoot) panelEffects.fadeOut->Spawn(CanvasRoot);
  if (panelEffects.loadingPanel) panelEffects.loadingPanel->SetActive(true);
  StartSequence(WaitThenLoad());
  startingGame = true;
}

engine::Sequence Starting::WaitThenLoad() {
  co_await engine::WaitSeconds(2);
  StartSequence(LoadSceneSequence());
}

engine::Sequence Starting::LoadSceneSequence() {
  co_await engine::WaitSeconds(1);
  co_await LoadSceneHeld(1, &sceneLoadingOperation);
}

}  // namespace gravelon
