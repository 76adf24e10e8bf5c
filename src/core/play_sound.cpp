/*
 * Sets its clip before each Play, so several buttons can share one source.
 */
#include "core/play_sound.h"

namespace gravelon {

void PlaySound::PlayThisSound() {
  if (!source) return;
  source->clip = clip;
  source->Play();
}

}  // namespace gravelon
