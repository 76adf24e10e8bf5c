#pragma once
// A full-screen image whose alpha runs from `from` to `to` over `duration` seconds
// (the boot scene's fade-out is a copy of one).
#include "engine/object.h"
#include "engine/ui/graphic.h"

namespace gravelon {

class ScreenFade : public engine::Component {
 public:
  float from = 0, to = 1, duration = 1;
  bool destroyWhenDone = false;  // a fade over a running scene removes itself

  void OnCreated() override;
  void OnFrame() override;

 private:
  engine::Image* image_ = nullptr;
  float elapsed_ = 0;
};

}  // namespace gravelon
