#pragma once
// A full-screen blur on a camera, on while enabled (the pause menu turns it on). The
// desktop renderer honours it; headless it is only a flag.
#include "engine/object.h"

namespace platform {

class BlurEffect : public engine::Component {
 public:
  float radius = 4;  // pixels at 720 lines
};

}  // namespace platform
