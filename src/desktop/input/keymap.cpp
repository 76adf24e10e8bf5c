/*
 * Maps physical key positions to engine key codes: runs of neighbouring keys by offset, the others
 * through a switch. Keys without a counterpart give None, which the frontend's event handler
 * drops.
 */
#include "desktop/input/keymap.h"

namespace desktop {

engine::KeyCode KeyFromScancode(SDL_Scancode s) {
  using K = engine::KeyCode;
  // The offset works because both enumerations list the letters in the same unbroken order: D is
  // three after A in each. The digits and function keys below rely on the same.
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
    return static_cast<K>(static_cast<int>(K::A) + (s - SDL_SCANCODE_A));
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
    return static_cast<K>(static_cast<int>(K::Alpha1) + (s - SDL_SCANCODE_1));
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
    return static_cast<K>(static_cast<int>(K::F1) + (s - SDL_SCANCODE_F1));
  switch (s) {
    // SDL places 0 after 9, outside the run that starts at 1.
    case SDL_SCANCODE_0: return K::Alpha0;
    case SDL_SCANCODE_SPACE: return K::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return K::Return;
    case SDL_SCANCODE_ESCAPE: return K::Escape;
    case SDL_SCANCODE_TAB: return K::Tab;
    case SDL_SCANCODE_BACKSPACE: return K::Backspace;
    case SDL_SCANCODE_DELETE: return K::Delete;
    case SDL_SCANCODE_LSHIFT: return K::LeftShift;
    case SDL_SCANCODE_RSHIFT: return K::RightShift;
    case SDL_SCANCODE_LCTRL: return K::LeftControl;
    case SDL_SCANCODE_RCTRL: return K::RightControl;
    case SDL_SCANCODE_LALT: return K::LeftAlt;
    case SDL_SCANCODE_RALT: return K::RightAlt;
    case SDL_SCANCODE_UP: return K::Up;
    case SDL_SCANCODE_DOWN: return K::Down;
    case SDL_SCANCODE_LEFT: return K::Left;
    case SDL_SCANCODE_RIGHT: return K::Right;
    default: return K::None;
  }
}

}  // namespace desktop
