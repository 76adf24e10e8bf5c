#include "gameplay/loose_prop.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/sequence.h"

namespace gravelon {
namespace {

class RemoveAfter : public engine::Component {
 public:
  float seconds = 0;
  void Start() override { StartSequence(Run()); }

 private:
  engine::Sequence Run() {
    co_await engine::WaitSeconds(seconds);
    engine::Destroy(&gameObject());
  }
};

}  // namespace

void KnockOver(engine::GameObject& part) {
  bool solid = false;
  for (auto* collider : part.GetComponents<engine::Collider>()) {
    collider->set_isTrigger(false);
    solid = true;
  }
  if (!solid) part.AddComponent<engine::BoxCollider>();
  auto* body = part.GetComponent<engine::Rigidbody>();
  if (!body) body = &part.AddComponent<engine::Rigidbody>();
  body->set_isKinematic(false);
  body->set_mass(20);
  body->WakeUp();
}

void ScheduleRemoval(engine::GameObject& prop, float seconds) {
  if (prop.GetComponent<RemoveAfter>()) return;
  prop.AddComponent<RemoveAfter>().seconds = seconds;
}

}  // namespace gravelon
