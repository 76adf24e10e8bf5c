/*
 * Sums frame times to move the alpha of an image evenly, then holds it or destroys the entity.
 */
#include "core/screen_fade.h"

#include "engine/game_clock.h"
#include "engine/math_functions.h"

namespace gravelon {

void ScreenFade::OnCreated() {
  image_ = Get<engine::Image>();
  if (image_) image_->color.a = from;
}

void ScreenFade::OnFrame() {
  if (!image_) return;
  elapsed_ += engine::GameClock::frameSeconds();
  // A duration of zero jumps to the end value without dividing.
  const float t = duration > 0 ? engine::math::Clamp01(elapsed_ / duration) : 1.0f;
  image_->color.a = engine::math::Lerp(from, to, t);
  if (t >= 1.0f && destroyWhenDone) engine::Destroy(&entity());
}

}  // namespace gravelon
