// The challenge machine of GameEvents: start panels, the countdown, checkpoints, the
// resets and how a challenge ends.
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/coins.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/random.h"
#include "gameplay/game_events.h"
#include "gameplay/game_play_manager.h"
#include "platform/vehicle/vehicle_driver.h"

namespace gravelon {
namespace {

// The three overloads let a scene leave out any reference, since a null is skipped. The Transform
// and Component forms switch the whole owning object, not just the component.
void Show(engine::Entity* object, bool shown) {
  if (object) object->SetActive(shown);
}
void Show(engine::Transform* transform, bool shown) {
  if (transform) transform->entity().SetActive(shown);
}
void Show(engine::Component* component, bool shown) {
  if (component) component->entity().SetActive(shown);
}

// The countdown's own audio source, on its text's object.
void PlayOnCountdown(engine::Text* startTimer, const std::shared_ptr<engine::AudioClip>& clip) {
  if (!startTimer || !clip) return;
  if (auto* source = startTimer->Get<engine::AudioSource>()) source->PlayOneShot(clip);
}

void SetText(engine::Text* text, const std::string& value) {
  if (text) text->text = value;
}

}  // namespace

StartPanel* GameEvents::StartPanelOf(TotalEvents mode) {
  TrialStyleEvent& trial = gamePlay.trialStyleEvent;
  switch (mode) {
    case TotalEvents::TimeTrial: return &trial.timeTrial.start;
    case TotalEvents::ParkourTrial: return &trial.parkourTrial.start;
    case TotalEvents::ExplosionTrial: return &trial.explosionTrial.start;
    case TotalEvents::Free: break;
  }
  return nullptr;
}

void GameEvents::ShowStartPanel(StartPanel& start, bool enter) {
  Show(start.panel, enter);
  if (enter) SetText(start.reward, "$ " + std::to_string(currentEventReward));
}

void GameEvents::TimeTrialEvent(bool Enter) {
  ShowStartPanel(gamePlay.trialStyleEvent.timeTrial.start, Enter);
}
void GameEvents::ParkourTrialEvent(bool Enter) {
  ShowStartPanel(gamePlay.trialStyleEvent.parkourTrial.start, Enter);
}
void GameEvents::ExplosionTrialEvent(bool Enter) {
  ShowStartPanel(gamePlay.trialStyleEvent.explosionTrial.start, Enter);
}

void GameEvents::StartEvent() {
  // A second press would run a second countdown over the first (two "GO"s, the vehicle
  // frozen again mid-challenge); with no zone entered there is nothing to start.
  if (challengeBusy() || !currentPath || !CurrentVehicle) return;
  if (StartPanel* start = StartPanelOf(targetEvent)) Show(start->panel, false);
  StartSequence(StartGameTimer());
}

// Sets up the mode, places the vehicle while it is frozen, then withholds control until GO.
// Control returns after about 0.2 + 1.5 + 3 x 1 = 4.7 s; the fade started here ends after 3 s,
// while "2" is on screen. Needs a non-null currentPath, which StartEvent checks.
engine::Sequence GameEvents::StartGameTimer() {
  countingDown_ = true;
  TrialStyleEvent& trial = gamePlay.trialStyleEvent;
  EventPath& path = *currentPath;
  SetText(trial.startTimer, "");
  StartSequence(FadeBackground());
  SetVehicleFrozen(true);
  switch (targetEvent) {
    case TotalEvents::ExplosionTrial:
      eventExplosion = 0;
      eventTimer = currentEventTime;
      if (path.zone) {
        Show(path.zone, true);
        // A hit target deactivates itself, so showing the zone alone would not bring it back; the
        // children are switched on one by one.
        for (int i = 0; i < path.zone->childCount(); ++i) Show(path.zone->GetChild(i), true);
      }
      Show(trial.effect, true);
      if (trial.effect) trial.effect->color = trial.explosionTrial.effectColor;
      break;
    case TotalEvents::ParkourTrial:
      Show(path.zone, true);
      Show(path.path, true);
      // LeaveEvent leaves the index at -1, so this step makes it 0 and shows the first checkpoint.
      GoNextPoint();
      Show(trial.effect, true);
      Show(ResetChackPointButton, true);
      if (trial.effect) trial.effect->color = trial.parkourTrial.effectColor;
      break;
    case TotalEvents::TimeTrial:
      eventTimer = currentEventTime;
      Show(path.path, true);
      GoNextPoint();
      Show(trial.effect, true);
      Show(ResetChackPointButton, true);
      if (trial.effect) trial.effect->color = trial.timeTrial.effectColor;
      break;
    case TotalEvents::Free: break;
  }
  if (path.startPoint) PlaceVehicle(path.startPoint->position(), path.startPoint->rotation());
  co_await engine::WaitSeconds(0.2f);

  // The vehicle is released here but canControl goes off just below, so it can settle on the start
  // point without being driven.
  SetVehicleFrozen(false);
  Show(trial.startTimer, true);
  gameStarted = false;
  if (CurrentVehicle) CurrentVehicle->canControl = false;
  PlayOnCountdown(trial.startTimer, sounds.StartEvent);
  co_await engine::WaitSeconds(1.5f);

  const std::pair<const char*, std::shared_ptr<engine::AudioClip>*> counts[] = {
      {"3", &sounds.countDown3}, {"2", &sounds.countDown2}, {"1", &sounds.countDown1}};
  for (const auto& [text, clip] : counts) {
    PlayOnCountdown(trial.startTimer, *clip);
    SetText(trial.startTimer, text);
    co_await engine::WaitSeconds(1);
  }

  PlayOnCountdown(trial.startTimer, sounds.countStart);
  SetText(trial.startTimer, "GO");
  // While currentEvent is still Free, ResetCurrentChackPoint refuses and LeaveEvent gives no
  // result; setting it here makes the challenge count from GO.
  currentEvent = targetEvent;
  gameStarted = true;
  countingDown_ = false;
  if (CurrentVehicle) CurrentVehicle->canControl = true;
  co_await engine::WaitSeconds(0.5f);
  Show(trial.startTimer, false);
}

// Moves on by one and shows only the new checkpoint. With three checkpoints the index runs 0, 1, 2
// and then 3, where none is shown and arrowTarget keeps the last one; LeaveEvent reads an index
// equal to the count as all passed.
void GameEvents::GoNextPoint() {
  currentCheckPoint += 1;
  const int count = checkPointCount();
  if (currentPath)
    for (engine::Transform* point : currentPath->checkPoints) Show(point, false);
  if (currentCheckPoint >= 0 && currentCheckPoint < count) {
    engine::Transform* next = currentPath->checkPoints[currentCheckPoint];
    Show(next, true);
    gamePlay.trialStyleEvent.arrowTarget = next;
  }
  if (sounds.nextPoint) sounds.nextPoint->Play();
}

void GameEvents::GoNextPoint(const engine::Transform& entered) {
  // Any other checkpoint touched on the way (one still shown from a previous run, or a
  // wrong trigger) must not count.
  if (!currentPath || currentCheckPoint < 0 || currentCheckPoint >= checkPointCount()) return;
  // Compared by address, so the trigger's collider has to sit on the checkpoint object itself, not
  // on a child of it.
  if (currentPath->checkPoints[currentCheckPoint] != &entered) return;
  GoNextPoint();
}

void GameEvents::ResetCurrentChackPoint() {
  const bool trial =
      currentEvent == TotalEvents::TimeTrial || currentEvent == TotalEvents::ParkourTrial;
  // Index 0 means none passed yet; below 0 means no trial runs.
  if (!trial || currentCheckPoint < 1 || !currentPath || !CurrentVehicle) return;
  // An index equal to the count is allowed: the last checkpoint has been passed, and index - 1
  // still names it.
  if (currentCheckPoint > checkPointCount()) return;
  if (CurrentVehicle->drive.crashed) return;
  StartSequence(ResetCheckPointSequence());
}

// Puts the vehicle back at the last checkpoint it passed, facing the next one: with the index at 2
// it stands at points[1] and looks toward points[2]. Relies on ResetCurrentChackPoint having
// checked the path, the vehicle and the index.
engine::Sequence GameEvents::ResetCheckPointSequence() {
  StartSequence(FadeBackground());
  SetVehicleFrozen(true);
  const auto& points = currentPath->checkPoints;
  const glm::vec3 passed = points[currentCheckPoint - 1]->position();
  glm::vec3 ground = passed;
  // The nearest thing below that is not the vehicle itself, looked for from a little
  // above (a checkpoint stands on its deck); none: the checkpoint itself.
  float nearest = 1e30f;
  for (const engine::RaycastHit& hit :
       engine::Physics::RaycastAll(passed + glm::vec3(0, 1, 0), {0, -1, 0})) {
    // Roots are compared so that colliders on the vehicle's child objects are skipped too;
    // otherwise a vehicle standing on the checkpoint could be taken for the ground.
    const bool own =
        hit.collider && &hit.collider->transform().root() == &CurrentVehicle->transform().root();
    // The hits are not assumed to come sorted, so the smallest distance is kept.
    if (!own && hit.distance < nearest) nearest = hit.distance, ground = hit.point;
  }
  // On the ground, its wheels at rest on it: dropped from above, it would land rocking.
  const glm::vec3 at = ground;
  // Upright, toward the next checkpoint (the last one: the way it faces now).
  glm::vec3 look = CurrentVehicle->transform().forward();
  if (currentCheckPoint < static_cast<int>(points.size()))
    look = points[currentCheckPoint]->position() - at;
  // Dropping the height difference keeps the vehicle level when the next checkpoint is higher or
  // lower.
  look.y = 0;
  glm::quat facing(1, 0, 0, 0);
  // A next checkpoint straight above or below leaves almost no horizontal direction, and
  // normalizing a zero vector gives NaN; the identity rotation is kept instead.
  if (glm::length(look) > 1e-3f)
    facing = glm::quatLookAtLH(glm::normalize(look), glm::vec3(0, 1, 0));
  PlaceVehicle(at, facing);
  co_await engine::WaitSeconds(0.2f);
  SetVehicleFrozen(false);
}

engine::Sequence GameEvents::ResetVehiclePosition() {
  GamePlayManager* manager = GamePlayManager::manage;
  if (!CurrentVehicle || !manager || manager->InstantiatePoints.empty()) co_return;
  StartSequence(FadeBackground());
  SetVehicleFrozen(true);
  const auto& points = manager->InstantiatePoints;
  engine::Transform* point = points[engine::Random::Range(0, static_cast<int>(points.size()))];
  PlaceVehicle(point->position(), point->rotation());
  co_await engine::WaitSeconds(0.2f);
  SetVehicleFrozen(false);
}

void GameEvents::PlaceVehicle(const glm::vec3& position, const glm::quat& rotation) {
  if (!CurrentVehicle) return;
  // A jump, not a move: the vehicle is held kinematic here, and a kinematic body moved
  // by its transform would sweep across the city and keep the sweep's speed.
  if (auto* driver = CurrentVehicle->Get<platform::VehicleDriver>()) {
    driver->Place(position, rotation);
    return;
  }
  // Without a VehicleDriver the transform is written directly, and the body, if there is one, is
  // told that this was a teleport.
  engine::Transform& t = CurrentVehicle->transform();
  t.set_position(position);
  t.set_rotation(rotation);
  if (auto* body = vehicleBody()) body->Teleport();
}

void GameEvents::LeaveEvent() {
  TrialStyleEvent& trial = gamePlay.trialStyleEvent;
  // A vehicle on a "Lift" has been made its child by VehicleTriggerRules; detaching it stops the
  // lift from carrying it on after the challenge.
  if (CurrentVehicle && CurrentVehicle->transform().parent())
    CurrentVehicle->transform().SetParent(nullptr);
  Show(ResetChackPointButton, false);
  const bool allPassed = currentCheckPoint == checkPointCount();
  bool won = false, ended = true;
  switch (currentEvent) {
    case TotalEvents::ExplosionTrial:
      // Each hit adds at least 5 to a total that starts at 0, so 20 hits are always enough.
      won = eventExplosion >= 100;
      if (currentPath) Show(currentPath->zone, false);
      break;
    case TotalEvents::ParkourTrial:
      won = allPassed;
      if (currentPath) Show(currentPath->path, false), Show(currentPath->zone, false);
      break;
    case TotalEvents::TimeTrial:
      won = allPassed;
      if (currentPath) Show(currentPath->path, false);
      break;
    case TotalEvents::Free: ended = false; break;
  }
  // Free gives neither a panel nor a reward, so a call with no challenge running only cleans up.
  if (ended) StartSequence(won ? ChallengeComplete() : ChallengeFailed());
  currentEvent = TotalEvents::Free;
  Show(trial.arrow, false);
  Show(trial.effect, false);
  Show(trial.timeTrial.gameplay.panel, false);
  Show(trial.parkourTrial.gameplay.panel, false);
  Show(trial.explosionTrial.gameplay.panel, false);
  // At -1 the next run's first GoNextPoint lands on 0, and until then checkpoint triggers and the
  // checkpoint reset are ignored.
  currentCheckPoint = -1;
  gameStarted = false;
}

engine::Sequence GameEvents::ChallengeComplete() {
  auto& complete = gamePlay.trialStyleEvent.eventComplete;
  Show(complete.panel, true);
  SetText(complete.reward, "$ " + std::to_string(currentEventReward));
  // Paid before the wait, so the reward does not depend on the panel's four seconds running out.
  eventScore = AddCoins(eventScore, currentEventReward);
  mainEventsAmount = AddCoins(mainEventsAmount, 1);
  co_await engine::WaitSeconds(4);
  Show(complete.panel, false);
  if (adsInitializer) adsInitializer();
}

engine::Sequence GameEvents::ChallengeFailed() {
  auto& failed = gamePlay.trialStyleEvent.eventFailed;
  Show(failed.panel, true);
  co_await engine::WaitSeconds(4);
  Show(failed.panel, false);
}

// Callers start this beside themselves instead of awaiting it: the vehicle is placed and released
// within about 0.2 s, while the fade stays up for 3 s.
engine::Sequence GameEvents::FadeBackground() {
  Show(gamePlay.fadeBackground, true);
  co_await engine::WaitSeconds(3);
  Show(gamePlay.fadeBackground, false);
}

}  // namespace gravelon
