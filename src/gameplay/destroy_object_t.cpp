#include "gameplay/destroy_object_t.h"

#include "engine/game_clock.h"

namespace gravelon {

void DestroyObjectT::OnFirstFrame() { dueAt_ = engine::GameClock::seconds() + destroyTime; }

// A due time rather than a sequence: a sequence would end with a deactivation and the
// object would then never go; this way it goes on its first active frame past the time.
void DestroyObjectT::OnFrame() {
  if (engine::GameClock::seconds() >= dueAt_) engine::Destroy(&entity());
}

}  // namespace gravelon
