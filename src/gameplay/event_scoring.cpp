// What the city's triggers and the police add to or take from the game score: speed
// cameras, score boxes, explosion targets and the penalty of a chasing police car.
#include <cmath>
#include <glm/geometric.hpp>

#include "core/coins.h"
#include "engine/game_clock.h"
#include "engine/math_functions.h"
#include "engine/random.h"
#include "gameplay/game_events.h"
#include "gameplay/game_play_manager.h"

namespace gravelon {
namespace {

void Show(engine::Entity* object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void GameEvents::PoliceCheck() {
  policefallow = false;
  bool near = false;
  const glm::vec3 at = CurrentVehicle->transform().position();
  if (GamePlayManager* manager = GamePlayManager::manage)
    for (const auto& handle : manager->policeCars) {
      TrafficCar* car = handle.get();
      if (!car) continue;
      TrafficAIVehicle* ai = car->trafficAIVehicle.get();
      if (!ai || !ai->fallowMe) continue;
      Show(policeLights, true);
      policefallow = true;
      if (glm::distance(car->transform().position(), at) < kPoliceNear) near = true;
    }
  if (policefallow) {
    Show(policeLights, true);
    if (near) {
      Show(policeArrested, true);
      Penalty();
    } else {
      Show(policeArrested, false);
      penaltyWait = 0;
    }
  } else {
    Show(policeArrested, false);
    Show(policeLights, false);
  }
}

void GameEvents::Penalty() {
  // A paused game (time scale 0) still renders frames; it must not keep losing score.
  if (engine::GameClock::speed() == 0) return;
  penaltyWait =
      engine::math::StepToward(penaltyWait, kPenaltyTime, engine::GameClock::fixedStepSeconds());
  if (policeSlider) policeSlider->set_fillAmount(penaltyWait / kPenaltyTime);
  if (penaltyWait != kPenaltyTime) return;
  // The score as it stands now: mainScoreAmount is stale during a challenge, and a
  // penalty alone must never take the score below zero.
  // policeScore is the penalties' total, negated: the total saturates as every sum does.
  if (CurrentScore() > kPenalty) policeScore = -AddCoins(-policeScore, kPenalty);
  penaltyWait = 0;
}

void GameEvents::TrafficCameraEvent() {
  if (!CurrentVehicle || showCameraSpeed) return;
  const float speed = CurrentVehicle->speed;
  if (speed > kCameraSpeed)
    StartSequence(ShowTrafficCamera());
  else if (speed > 30 && speed < kCameraSpeed)
    StartSequence(ToSlow());
}

engine::Sequence GameEvents::ShowTrafficCamera() {
  TrafficCamera& camera = gamePlay.trialStyleEvent.trafficCamera;
  const float speed = CurrentVehicle->speed;
  showCameraSpeed = true;
  Show(camera.whiteFlash, true);
  if (camera.targetSpeed)
    camera.targetSpeed->text =
        std::to_string(engine::math::RoundToInt(speed)) + " <size=30>KM/H</size>";
  cameraScore = AddCoins(cameraScore, static_cast<std::int32_t>(speed));
  co_await engine::WaitSeconds(0.5f);
  Show(camera.whiteFlash, false);
  Show(camera.panel, true);
  co_await engine::WaitSeconds(3);
  Show(camera.panel, false);
  showCameraSpeed = false;
}

engine::Sequence GameEvents::ToSlow() {
  TrafficCamera& camera = gamePlay.trialStyleEvent.trafficCamera;
  Show(camera.whiteFlash, true);
  if (camera.targetSpeed) camera.targetSpeed->text = "TOO SLOW";
  co_await engine::WaitSeconds(0.5f);
  Show(camera.whiteFlash, false);
  Show(camera.panel, true);
  co_await engine::WaitSeconds(3);
  Show(camera.panel, false);
}

void GameEvents::FreeScoreBoxEvent() {
  if (!CurrentVehicle || showScoreBox) return;
  StartSequence(FreeScoreBox());
}

engine::Sequence GameEvents::FreeScoreBox() {
  ScoreBox& box = gamePlay.trialStyleEvent.scoreBox;
  showScoreBox = true;
  freeScoreRandom = engine::Random::Range(100, 2000);
  if (box.freeScore) box.freeScore->text = "$ " + std::to_string(freeScoreRandom);
  freeScore = AddCoins(freeScore, freeScoreRandom);
  Show(box.panel, true);
  co_await engine::WaitSeconds(3);
  Show(box.panel, false);
  showScoreBox = false;
}

void GameEvents::EventExplode() {
  if (!CurrentVehicle) return;
  eventExplosion += static_cast<float>(engine::Random::Range(5, 8));
}

}  // namespace gravelon
