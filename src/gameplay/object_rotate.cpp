/*
 * Scales the turn by frame time, so its rate ignores frame rate.
 */
#include "gameplay/object_rotate.h"

#include "engine/game_clock.h"
#include "engine/transform.h"

namespace gravelon {

void objectRotate::OnFrame() {
  transform().Rotate(axle * speed * engine::GameClock::frameSeconds());
}

}  // namespace gravelon
