/*
 * Drives the offline events frame by frame: it publishes the score, checks the police, shows
 * nearby markers, then hands over to either free-style scoring or the running challenge. The
 * challenge step refreshes its panel and calls LeaveEvent once its end condition holds.
 * `currentEvent` picks the path, while `currentCheckPoint`, `eventTimer` and `eventExplosion`
 * carry the progress. Nothing runs until `CurrentVehicle` is set, which the helpers called from
 * the frame rely on.
 */
#include "gameplay/game_events.h"

#include <algorithm>
#include <cstdio>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/game_clock.h"
#include "engine/math_functions.h"
#include "platform/vehicle/vehicle_driver.h"

namespace gravelon {

std::int32_t GameEvents::CurrentScore() const {
  // In 64 bits: five components near the int limit must not wrap to a small score.
  const std::int64_t sum =
      std::int64_t{lastEarnScore} + eventScore + cameraScore + freeScore + policeScore;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, 0, kMaxScore));
}

// Truncates to whole hundredths and splits them: 83.5 s gives 8350, so 8350 / 6000 = 1 minute,
// 2350 / 100 = 23 seconds and 50 hundredths, "01:23.50".
std::string GameEvents::FormatSeconds(float elapsed) {
  const int c = static_cast<int>(elapsed * 100);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d.%02d", c / 6000, (c % 6000) / 100, c % 100);
  return text;
}

void GameEvents::OnCreated() { manage = this; }

void GameEvents::OnDestroyed() {
  // Clears the pointer only if it is still this one, so a successor that has already registered
  // stays reachable.
  if (manage == this) manage = nullptr;
}

void GameEvents::OnFrame() {
  if (!CurrentVehicle) return;
  // Free roam stores its sum unclamped at the end of the frame, so the limits have to be applied
  // here before the text is written.
  mainScoreAmount = std::clamp(mainScoreAmount, 0, kMaxScore);
  if (auto* t = gamePlay.mainScore.score) t->text = std::to_string(mainScoreAmount);
  if (auto* t = gamePlay.mainScore.events) t->text = std::to_string(mainEventsAmount);
  PoliceCheck();
  ShowMarkers();
  if (currentEvent == TotalEvents::Free) {
    FreeStyleMode();
    return;
  }
  UpdateChallenge();
  // Counts down after the challenge check, so a timer that reaches 0 here still shows 00:00.00 on
  // the next frame, and that frame ends the trial.
  if (gameStarted)
    eventTimer = engine::math::StepToward(eventTimer, 0, engine::GameClock::frameSeconds());
}

void GameEvents::ShowMarkers() {
  const glm::vec3 at = CurrentVehicle->transform().position();
  // Sets the state both ways each frame, so a marker goes dark again once the vehicle is 200 m
  // away or more.
  for (engine::Entity* marker : TargetEvents)
    if (marker) marker->SetActive(glm::distance(marker->transform().position(), at) < kMarkerRange);
}

void GameEvents::UpdateChallenge() {
  TrialStyleEvent& trial = gamePlay.trialStyleEvent;
  const int count = checkPointCount();
  const std::string progress = std::to_string(currentCheckPoint) + "/" + std::to_string(count);
  switch (currentEvent) {
    case TotalEvents::TimeTrial: {
      ArrowToPoint();
      auto& panel = trial.timeTrial.gameplay;
      if (panel.panel) panel.panel->SetActive(true);
      if (panel.time) panel.time->text = FormatSeconds(eventTimer);
      if (panel.checkPoint) panel.checkPoint->text = progress;
      // Checkpoints count from 0, so with five of them the last has index 4 and the trial is
      // complete at 5. Running out of time takes the same exit. The test against exactly 0 works
      // because the timer is stepped to 0 and not past it.
      if (eventTimer == 0 || currentCheckPoint == count) LeaveEvent();
      break;
    }
    case TotalEvents::ParkourTrial: {
      ArrowToPoint();
      auto& panel = trial.parkourTrial.gameplay;
      if (panel.panel) panel.panel->SetActive(true);
      if (panel.checkPoint) panel.checkPoint->text = progress;
      if (currentCheckPoint == count) LeaveEvent();
      break;
    }
    case TotalEvents::ExplosionTrial: {
      auto& panel = trial.explosionTrial.gameplay;
      if (panel.panel) panel.panel->SetActive(true);
      if (panel.time) panel.time->text = FormatSeconds(eventTimer);
      if (panel.amountText) {
        char text[32];
        // %g drops trailing zeros: 50 prints as "50%" and 12.5 as "12.5%".
        std::snprintf(text, sizeof text, "%g%%", eventExplosion);
        panel.amountText->text = text;
      }
      if (panel.amountSlider) panel.amountSlider->set_fillAmount(eventExplosion / 100);
      if (eventTimer == 0 || eventExplosion >= 100) LeaveEvent();
      break;
    }
    case TotalEvents::Free: break;
  }
}

void GameEvents::ArrowToPoint() {
  TrialStyleEvent& trial = gamePlay.trialStyleEvent;
  if (!trial.arrowTarget || !trial.arrow) return;
  engine::Transform& arrow = *trial.arrow;
  arrow.entity().SetActive(true);
  glm::vec3 direction = trial.arrowTarget->position() - arrow.position();
  // Dropping the height difference keeps the arrow level when the target is above or below it.
  direction.y = 0;
  // Right over or under the target no heading is left, and normalizing a zero vector would put NaN
  // into the rotation.
  if (glm::length(direction) < 1e-4f) return;
  // Our forward is +Z, which is the left-handed look of glm.
  const glm::quat wanted = glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0, 1, 0));
  // Turns by a share of the remaining angle, 0.1 at a 0.02 s frame, which gives a quick start and
  // a soft finish. The clamp keeps a long frame from turning past the target.
  const float t = engine::math::Clamp01(engine::GameClock::frameSeconds() * 5);
  arrow.set_rotation(glm::slerp(arrow.rotation(), wanted, t));
}

int GameEvents::checkPointCount() const {
  // Without a path the count is 0, so callers need no null check of their own.
  return currentPath ? static_cast<int>(currentPath->checkPoints.size()) : 0;
}

engine::Rigidbody* GameEvents::vehicleBody() const {
  return CurrentVehicle ? CurrentVehicle->Get<engine::Rigidbody>() : nullptr;
}

void GameEvents::SetVehicleFrozen(bool frozen) {
  auto* body = vehicleBody();
  if (!body) return;
  body->set_isKinematic(frozen);
  // Let go at rest: whatever moved it while it was held (a lift) leaves no speed.
  if (!frozen)
    if (auto* driver = CurrentVehicle->Get<platform::VehicleDriver>()) driver->Halt();
}

}  // namespace gravelon
