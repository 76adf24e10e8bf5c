#pragma once
// The desktop front end: an SDL window with an OpenGL 3.3 context in which the scene
// and the UI are drawn, the keyboard, mouse and game controllers fed to the engine,
// and the audio sources played.
#include <memory>

#include "engine/frontend.h"

namespace desktop {

struct FrontendOptions {
  // Live play waits for the frame's time (vsync, the target frame rate); a script
  // runs its frames as fast as they draw.
  bool paced = true;
  int width = 1280, height = 720;
};

// The window, or null with a message on standard error when no display, window or
// OpenGL 3.3 context can be had.
std::unique_ptr<engine::Frontend> MakeFrontend(const FrontendOptions& options);

}  // namespace desktop
