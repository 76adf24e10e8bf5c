#pragma once
// SDL keys to the engine's key codes (by position on the keyboard, so WASD stays WASD
// on other layouts).
#include <SDL.h>

#include "engine/input.h"

namespace desktop {

engine::KeyCode KeyFromScancode(SDL_Scancode scancode);

}  // namespace desktop
