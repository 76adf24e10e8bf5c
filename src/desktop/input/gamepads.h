#pragma once
// Game controllers through SDL's game controller API, mapped onto the engine's input:
// the left stick steers ("Horizontal") and tilts, the triggers drive ("Vertical": right
// accelerates, left brakes; the stick's Y when no trigger is held), the right stick
// looks around ("Mouse X"/"Mouse Y"), buttons are keys (A Return, B Escape, X Space,
// Y H, shoulders Q/E, Back Tab, Start Escape, the pad's cross the arrow keys, the
// stick clicks LeftShift and C). Tilt is also emulated from the keys I/J/K/L.
// Axes and tilt are only written while a pad or a tilt key is in use, so the values a
// script holds are left alone otherwise. A pressed button or a moved stick or trigger
// makes the pad the player's last device.
#include <SDL.h>

#include <map>
#include <optional>
#include <string>

#include "engine/input.h"

namespace desktop {

class Gamepads {
 public:
  ~Gamepads();
  void OpenAll();
  void HandleEvent(const SDL_Event& event);
  // Once a frame, before the engine's frame.
  void Update(float dt);
  int count() const { return static_cast<int>(pads_.size()); }

 private:
  void Set(const std::string& axis, std::optional<float> value);
  std::map<SDL_JoystickID, SDL_GameController*> pads_;
  std::map<std::string, float> held_;  // axes this class holds now
  glm::vec2 tilt_{0.0f};               // roll and pitch, -1..1 of the largest tilt
  bool tilting_ = false;
};

}  // namespace desktop
