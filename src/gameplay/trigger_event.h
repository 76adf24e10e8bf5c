#pragma once
// A challenge's start zone, beside its EventPath: when the player's vehicle drives in it
// becomes the events' target challenge and offers its start panel; driving out hides
// the panel. Zones stand aside while a countdown or a challenge runs and while police
// chase the player.
#include <functional>

#include "engine/audio/audio.h"
#include "engine/object.h"
#include "engine/physics/collider.h"
#include "gameplay/event_ui.h"

namespace gravelon {

class TriggerEvent : public engine::Component {
 public:
  engine::AudioSource* _audioSFX = nullptr;  // this object's source, fetched when created
  TotalEvents myEvent = TotalEvents::TimeTrial;
  // Bound by the scene, usually by BindStartPanel.
  std::function<void()> EnterEvent, ExitEvent;

  void OnEnterEvent();
  void OnExitEvent();
  // Binds EnterEvent and ExitEvent to the matching start panel of GameEvents::manage.
  void BindStartPanel();

  void OnCreated() override;
  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;
};

}  // namespace gravelon
