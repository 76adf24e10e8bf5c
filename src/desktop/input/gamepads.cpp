/*
 * Turns controller state into the engine's keys, axes and acceleration. Buttons and hot-plugging
 * arrive as events through HandleEvent, while sticks and triggers are polled once a frame in
 * Update, which sums them over the open pads. Pads are kept by joystick instance id, which stays
 * the same while other devices come and go. Update remembers which axes it holds and whether a
 * tilt is under way, so it can release them once and then stay quiet.
 */
#include "desktop/input/gamepads.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/log.h"

namespace desktop {
namespace {

constexpr float kDeadZone = 0.15f;
constexpr float kMaxTilt = 0.6f;  // sine of the largest emulated tilt (about 37 degrees)

// Reads an axis with the dead zone cut out and the rest stretched back to full range, so the value
// grows from 0 at the zone's edge without a jump: 0.575 gives (0.575 - 0.15) / 0.85 = 0.5. The
// clamp catches SDL's lowest value, -32768, which falls just below -1.
float Stick(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  const float v = SDL_GameControllerGetAxis(pad, axis) / 32767.0f;
  if (std::abs(v) < kDeadZone) return 0;
  return std::clamp((v - std::copysign(kDeadZone, v)) / (1 - kDeadZone), -1.0f, 1.0f);
}

// Buttons without a key give nullopt; pressing one still marks the pad as the last device in
// HandleEvent.
std::optional<engine::KeyCode> ButtonKey(Uint8 button) {
  using K = engine::KeyCode;
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return K::Return;
    case SDL_CONTROLLER_BUTTON_B: return K::Escape;
    case SDL_CONTROLLER_BUTTON_X: return K::Space;
    case SDL_CONTROLLER_BUTTON_Y: return K::H;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return K::Q;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return K::E;
    case SDL_CONTROLLER_BUTTON_BACK: return K::Tab;
    case SDL_CONTROLLER_BUTTON_START: return K::Escape;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return K::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return K::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return K::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return K::Right;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return K::LeftShift;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return K::C;
    default: return std::nullopt;
  }
}

}  // namespace

Gamepads::~Gamepads() {
  for (auto& [_, pad] : pads_) SDL_GameControllerClose(pad);
}

void Gamepads::OpenAll() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    if (SDL_GameController* pad = SDL_GameControllerOpen(i)) {
      pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      engine::log::Info("game controller: {}",
                        SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
    }
  }
}

void Gamepads::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // Here which is a device index, fit for opening; in the removal event it is the instance id,
      // the key of pads_.
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        engine::log::Info("game controller connected: {}",
                          SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?");
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (e.type == SDL_CONTROLLERBUTTONDOWN)
        engine::Input::SetLastDevice(engine::InputDevice::Gamepad);
      if (auto key = ButtonKey(e.cbutton.button))
        engine::Input::SetKey(*key, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    default: break;
  }
}

// A missing value releases the axis only if this class held it. Letting go of a stick thus clears
// the axis once, and later idle frames do not touch it.
void Gamepads::Set(const std::string& axis, std::optional<float> value) {
  if (value) {
    held_[axis] = *value;
    engine::Input::SetAxis(axis, value);
  } else if (held_.erase(axis)) {
    engine::Input::SetAxis(axis, std::nullopt);
  }
}

void Gamepads::Update(float dt) {
  glm::vec2 stick(0.0f), look(0.0f);
  float drive = 0;
  for (auto& [_, pad] : pads_) {
    stick.x += Stick(pad, SDL_CONTROLLER_AXIS_LEFTX);
    // SDL's stick Y grows downwards, so it is subtracted to make up positive.
    stick.y -= Stick(pad, SDL_CONTROLLER_AXIS_LEFTY);
    look.x += Stick(pad, SDL_CONTROLLER_AXIS_RIGHTX);
    look.y -= Stick(pad, SDL_CONTROLLER_AXIS_RIGHTY);
    drive +=
        Stick(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) - Stick(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
  }
  // Exactly 0, which Stick returns inside the dead zone, means not in use. The clamp bounds the
  // sum of several pads.
  auto held = [](float v) {
    return v != 0 ? std::optional<float>(std::clamp(v, -1.0f, 1.0f)) : std::nullopt;
  };
  if (stick != glm::vec2(0.0f) || look != glm::vec2(0.0f) || drive != 0)
    engine::Input::SetLastDevice(engine::InputDevice::Gamepad);
  Set("Horizontal", held(stick.x));
  // Equal pulls on both triggers cancel to 0, and the stick's Y takes over.
  Set("Vertical", held(drive != 0 ? drive : stick.y));
  Set("Mouse X", held(look.x));
  Set("Mouse Y", held(look.y));

  // Tilt: the keys, or the left stick, lean the device; it eases back when let go.
  using K = engine::KeyCode;
  glm::vec2 target{
      (engine::Input::GetKey(K::L) ? 1.0f : 0.0f) - (engine::Input::GetKey(K::J) ? 1.0f : 0.0f),
      (engine::Input::GetKey(K::I) ? 1.0f : 0.0f) - (engine::Input::GetKey(K::K) ? 1.0f : 0.0f)};
  // Opposite keys cancel too, and then the stick decides.
  if (target == glm::vec2(0.0f)) target = stick;
  const bool wanted = target != glm::vec2(0.0f);
  if (!wanted && !tilting_) return;
  // Moves an eighth of a second's share towards the target: at 60 frames a second about 0.13 of
  // the gap, and from 0.125 s upwards all of it, never past it.
  const float k = std::clamp(dt * 8.0f, 0.0f, 1.0f);
  tilt_ += (target - tilt_) * k;
  // Easing alone would only creep towards 0; the snap ends it, so that level is written once more
  // and the early return applies from the next frame.
  if (!wanted && glm::length(tilt_) < 0.01f) tilt_ = glm::vec2(0.0f);
  const glm::vec2 s = tilt_ * kMaxTilt;
  // Gravity as a vector of length 1: a full roll gives (0.6, 0, -0.8). Sticks summed over pads can
  // push the squares past 1, where max keeps the root real.
  engine::Input::SetAcceleration({s.x, s.y, -std::sqrt(std::max(0.0f, 1 - s.x * s.x - s.y * s.y))});
  tilting_ = tilt_ != glm::vec2(0.0f);
}

}  // namespace desktop
