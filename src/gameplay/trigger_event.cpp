/*
 * Links a trigger volume to the shared GameEvents: driving in stores this zone's path and
 * challenge there and then calls EnterEvent, driving out calls ExitEvent. Callbacks that are not
 * bound are skipped.
 */
#include "gameplay/trigger_event.h"

#include "gameplay/game_events.h"

namespace gravelon {
namespace {

bool IsPlayer(engine::Collider& other) { return other.transform().root().entity().tag == "Player"; }

}  // namespace

void TriggerEvent::OnCreated() { _audioSFX = Get<engine::AudioSource>(); }

void TriggerEvent::OnEnterEvent() {
  if (_audioSFX) _audioSFX->Play();
  if (EnterEvent) EnterEvent();
}

void TriggerEvent::OnExitEvent() {
  if (ExitEvent) ExitEvent();
}

void TriggerEvent::BindStartPanel() {
  // The challenge is copied when binding, so myEvent must be set first; the manager is looked up
  // on each call and may be null by then.
  auto panel = [mode = myEvent](bool enter) {
    GameEvents* events = GameEvents::manage;
    if (!events) return;
    switch (mode) {
      case TotalEvents::TimeTrial: events->TimeTrialEvent(enter); break;
      case TotalEvents::ParkourTrial: events->ParkourTrialEvent(enter); break;
      case TotalEvents::ExplosionTrial: events->ExplosionTrialEvent(enter); break;
      case TotalEvents::Free: break;
    }
  };
  EnterEvent = [panel] { panel(true); };
  ExitEvent = [panel] { panel(false); };
}

void TriggerEvent::OnTriggerBegin(engine::Collider& other) {
  GameEvents* events = GameEvents::manage;
  if (!events || !IsPlayer(other)) return;
  // From the start button on, the running countdown owns the target and the path.
  if (events->challengeBusy() || events->policefallow) return;
  // Stored before the callback runs, so the panel opens with this zone's data in place.
  events->currentPath = Get<EventPath>();
  events->targetEvent = myEvent;
  if (auto* reward = Get<eventReward>()) {
    events->currentEventTime = reward->time;
    events->currentEventReward = reward->rewardScore;
  }
  OnEnterEvent();
}

void TriggerEvent::OnTriggerEnd(engine::Collider& other) {
  GameEvents* events = GameEvents::manage;
  // Unlike entry, this ignores policefallow, so a panel opened before a police chase still closes.
  if (!events || !IsPlayer(other) || events->challengeBusy()) return;
  OnExitEvent();
}

}  // namespace gravelon
