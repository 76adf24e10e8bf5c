/*
 * Turns a scene object into a falling rigid body and, separately, gives it a timer component that
 * destroys it from within.
 */
#include "gameplay/loose_prop.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/sequence.h"

namespace gravelon {
namespace {

class RemoveAfter : public engine::Component {
 public:
  float seconds = 0;
  void OnFirstFrame() override { StartSequence(Run()); }

 private:
  engine::Sequence Run() {
    co_await engine::WaitSeconds(seconds);
    engine::Destroy(&entity());
  }
};

}  // namespace

void KnockOver(engine::Entity& part) {
  bool solid = false;
  for (auto* collider : part.GetAll<engine::Collider>()) {
    collider->set_isTrigger(false);
    solid = true;
  }
  // Added only when the loop met no collider, since a body without a shape would have nothing to
  // land on.
  if (!solid) part.Add<engine::BoxCollider>();
  auto* body = part.Get<engine::Rigidbody>();
  if (!body) body = &part.Add<engine::Rigidbody>();
  body->set_isKinematic(false);
  body->set_mass(20);
  body->WakeUp();
}

void ScheduleRemoval(engine::Entity& prop, float seconds) {
  // A countdown already running wins, so repeated hits neither restart nor shorten it.
  if (prop.Get<RemoveAfter>()) return;
  prop.Add<RemoveAfter>().seconds = seconds;
}

}  // namespace gravelon
