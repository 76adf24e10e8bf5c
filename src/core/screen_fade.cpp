#include "core/screen_fade.h"

#include "engine/mathf.h"
#include "engine/time.h"

namespace gravelon {

void ScreenFade::Awake() {
  image_ = GetComponent<engine::Image>();
  if (image_) image_->color.a = from;
}

void ScreenFade::Update() {
  if (!image_) return;
  elapsed_ += engine::Time::deltaTime();
  const float t = duration > 0 ? engine::Mathf::Clamp01(elapsed_ / duration) : 1.0f;
  image_->color.a = engine::Mathf::Lerp(from, to, t);
  if (t >= 1.0f && destroyWhenDone) engine::Destroy(&gameObject());
}

}  // namespace gravelon
