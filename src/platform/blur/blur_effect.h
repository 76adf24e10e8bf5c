#pragma once
// A full-screen blur on a camera, on while enabled (the pause menu turns it on). The
// desktop renderer honours it as the engine's screen blur; headless it is only a flag.
#include "engine/render/screen_blur.h"

namespace platform {

class BlurEffect : public engine::ScreenBlur {};

}  // namespace platform
