/*
 * Runs the game scene's menu, HUD and way out. Leaving by restart or garage goes through one path:
 * restore the clock, show the menu, bank the earnings, wait, then load the next scene in the
 * background. The frame update then moves the loading bar and lets the new scene activate.
 * `returningGame` blocks pause, resume and a second leave once that has begun, and `banked_` keeps
 * the visit's earnings from being added twice.
 */
#include "gameplay/game_ui.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "core/coins.h"
#include "core/profile_store.h"
#include "engine/audio/audio.h"
#include "engine/game_clock.h"
#include "engine/input.h"
#include "gameplay/game_events.h"
#include "gameplay/game_play_manager.h"
#include "platform/vehicle/controller_settings.h"
#include "platform/vehicle/vehicle_driver.h"
#include "settings/game_settings.h"

namespace gravelon {
namespace {

// -80 dB is one ten-thousandth of the amplitude, in effect mute.
constexpr float kSilentDecibels = -80;
constexpr float kMilesPerKilometre = 0.621371f;

// A scene without a manager counts as offline, so pausing there stops the clock.
bool Online() { return GamePlayManager::manage && GamePlayManager::manage->OnlineMode; }

// Nothing is remembered here: ResumeGame has the settings write the player's volume again.
void SilenceVehicles() {
  engine::AudioMixer* mixer =
      GameSettings::manage ? GameSettings::manage->settings.sounds.vehicleMixer : nullptr;
  (mixer ? *mixer : engine::AudioMixer::Get("vehicle")).SetFloat("volume", kSilentDecibels);
}

void SetActive(engine::Entity* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void GameUI::OnCreated() { manage = this; }

void GameUI::OnDestroyed() {
  if (manage == this) manage = nullptr;
}

void GameUI::OnFirstFrame() {
  // Loads by adding the stored balance to the fields, so it must run once; a second call would
  // count the balance double. A profile with no coins entry starts at 10000.
  saveCoin(ProfileStore::ReadInt("PlayerCoins", 10000), ProfileStore::ReadInt("PlayerEvents", 0));
}

// Takes amounts to add, not new totals: with a balance of 10000, a `value` of 250 stores 10250.
void GameUI::saveCoin(std::int32_t value, std::int32_t events) {
  playerCoins = AddCoins(playerCoins, value);
  playerEvents = AddCoins(playerEvents, events);
  ProfileStore::WriteInt("PlayerCoins", playerCoins);
  ProfileStore::WriteInt("PlayerEvents", playerEvents);
}

void GameUI::PuaseGame() {
  // While leaving, the leave's waits run on game time: a pause now would hold them.
  if (returningGame) return;
  // Online the clock keeps running, so the menu opens over a game that goes on.
  if (!Online()) engine::GameClock::set_speed(0);
  ShowPauseMenu();
  gamePuased = true;
  // A player who pauses may well close the game next.
  ProfileStore::FlushInBackground();
}

void GameUI::ShowPauseMenu() {
  SetActive(gameUIRect, false);
  SetActive(puaseUIRect, true);
  if (blurEffect) blurEffect->set_enabled(true);
  SilenceVehicles();
}

void GameUI::ResumeGame() {
  if (returningGame) return;
  engine::GameClock::set_speed(1);
  SetActive(gameUIRect, true);
  SetActive(puaseUIRect, false);
  if (blurEffect) blurEffect->set_enabled(false);
  gamePuased = false;
  if (auto* settings = GameSettings::manage) {
    settings->SetGameVolume();
    settings->SetVehicleVolume();
  }
}

void GameUI::RestartGame() { Leave(kGameScene); }
void GameUI::ReturnGarage() { Leave(kGarageScene); }

void GameUI::Leave(int level) {
  if (returningGame) return;
  // Leaving usually starts from the pause menu, where the clock stands at 0. The waits before
  // loading would never end if it were not running again.
  engine::GameClock::set_speed(1);
  ShowPauseMenu();
  if (level == kGameScene)
    ReturnGame();
  else
    ReturnMainMenu();
}

void GameUI::ReturnGame() {
  if (returningGame) return;
  loadLevel = kGameScene;
  FadeOutImage();
  SetActive(panelEffects.loadingPanel, true);
  Bank();
  StartSequence(LoadLevelGame(kLeaveWait));
  returningGame = true;
}

void GameUI::ReturnMainMenu() {
  if (returningGame) return;
  // Has to come before the scene change, because the room is left through this scene's manager.
  if (Online() && GamePlayManager::manage) GamePlayManager::manage->LeaveRoomGame();
  loadLevel = kGarageScene;
  FadeOutImage();
  SetActive(panelEffects.loadingPanel, true);
  Bank();
  StartSequence(LoadLevelGame(kLeaveWait));
  returningGame = true;
}

// Leaving and quitting both end up here, and a player may quit while the next scene is still
// loading. The flag makes the second call do nothing.
void GameUI::Bank() {
  if (banked_) return;
  banked_ = true;
  // The score as shown, clamped and current (a challenge's reward included), not the
  // free-roam sum that may be stale or above the ceiling.
  GameEvents* events = GameEvents::manage;
  saveCoin(events ? events->CurrentScore() : 0, events ? events->mainEventsAmount : 0);
  ProfileStore::FlushInBackground();
}

void GameUI::OnAppQuit() {
  // A quit from the game keeps the visit's earnings, as leaving by the menu would.
  Bank();
}

void GameUI::FadeOutImage() {
  if (panelEffects.fadeOut && CanvasRoot) panelEffects.fadeOut->Spawn(&CanvasRoot->transform());
}

engine::Sequence GameUI::LoadLevelGame(float waitTime) {
  co_await engine::WaitSeconds(waitTime);
  co_await LoadLevelAsync();
}

engine::Sequence GameUI::LoadLevelAsync() {
  co_await engine::WaitSeconds(0.4f);
  sceneLoadingOperation = engine::Scenes::LoadInBackground(loadLevel);
  // Holds the loaded scene back until the loading bar releases it in OnFrame.
  sceneLoadingOperation->activateWhenLoaded = false;
  // The lambda keeps its own copy of the handle and so does not depend on the member while it
  // waits.
  auto operation = sceneLoadingOperation;
  co_await engine::WaitUntil(
      [operation] { return operation->done() && operation->progress() >= 0.9f; });
}

void GameUI::OnFrame() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape) ||
      engine::Input::GetKeyDown(engine::KeyCode::P)) {
    if (gamePuased)
      ResumeGame();
    else
      PuaseGame();
  }
  UpdateHud();
  auto& operation = sceneLoadingOperation;
  if (!operation || !panelEffects.loadingBar) return;
  engine::Image& bar = *panelEffects.loadingBar;
  if (panelEffects.loadingText)
    panelEffects.loadingText->text =
        fmt::format("{} %", static_cast<int>(std::lround(bar.fillAmount * 100)));
  // The bar may run 0.1 ahead of the load, so a load reporting 0.9 can fill it completely. It
  // grows by at most 0.5 a second, which makes a full bar take at least two seconds even when
  // loading is instant.
  const float goal = operation->progress() + 0.1f;
  if (bar.fillAmount < goal)
    bar.set_fillAmount(std::min(goal, bar.fillAmount + 0.5f * engine::GameClock::frameSeconds()));
  // Passing the reported progress is the release; at 0.9 the bar gets there shortly before it is
  // full.
  if (bar.fillAmount > operation->progress()) operation->activateWhenLoaded = true;
}

void GameUI::UpdateHud() {
  GameEvents* events = GameEvents::manage;
  // Score and wins need no vehicle, so they are shown before the check below ends the update.
  if (events) {
    if (hud.score) hud.score->text = std::to_string(events->CurrentScore());
    if (hud.events) hud.events->text = std::to_string(events->mainEventsAmount);
  }
  platform::VehicleController* vehicle = events ? events->CurrentVehicle.get() : nullptr;
  if (!vehicle) return;
  const bool miles = platform::ControllerSettings::Get().units == 1;
  if (hud.speed)
    hud.speed->text =
        std::to_string(static_cast<int>(vehicle->speed * (miles ? kMilesPerKilometre : 1)));
  if (hud.speedUnit) hud.speedUnit->text = miles ? "MPH" : "KM/H";
  // The floor of 1 avoids dividing by zero when both limits are equal. With limits of 1000 and
  // 7000, 4000 rpm fills half the gauge.
  const float range = std::max(1.0f, vehicle->maxEngineRPM - vehicle->minEngineRPM);
  if (hud.rpm) hud.rpm->set_fillAmount((vehicle->engineRPM - vehicle->minEngineRPM) / range);
  if (auto* driver = vehicle->Get<platform::VehicleDriver>()) {
    if (hud.gear) {
      const int gear = driver->gear();
      // Direction is tested first, so reversing shows "R" whatever gear the driver reports.
      hud.gear->text = vehicle->direction < 0 ? "R" : gear <= 0 ? "N" : std::to_string(gear);
    }
    if (hud.nitrous) hud.nitrous->set_fillAmount(driver->nitrous() / 100);
  }
}

}  // namespace gravelon
