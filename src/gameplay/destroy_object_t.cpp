#include "gameplay/destroy_object_t.h"

#include "engine/time.h"

namespace gravelon {

void DestroyObjectT::Start() { dueAt_ = engine::Time::time() + destroyTime; }

// A due time rather than a sequence: a sequence would end with a deactivation and the
// object would then never go; this way it goes on its first active frame past the time.
void DestroyObjectT::Update() {
  if (engine::Time::time() >= dueAt_) engine::Destroy(&gameObject());
}

}  // namespace gravelon
