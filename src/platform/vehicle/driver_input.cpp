#include "platform/vehicle/driver_input.h"

#include <algorithm>

#include "engine/input.h"
#include "platform/vehicle/controller_settings.h"

namespace platform {
namespace {

float Held(engine::KeyCode key) { return engine::Input::GetKey(key) ? 1.0f : 0.0f; }

constexpr int kTiltControls = 2;  // mobileInputType: 0 buttons, 1 wheel, 2 tilt, 3 joystick
// A device tipped 0.4 g sideways at sensitivity 1 is full lock.
constexpr float kTiltGain = 2.5f;

}  // namespace

DriverInput ReadDriverInput() {
  using engine::Input;
  using engine::KeyCode;
  DriverInput in;
  in.steer = std::clamp(Input::GetAxis("Horizontal"), -1.0f, 1.0f);
  // The tilt control type steers by the device's lean, as strongly as the setting says;
  // a held key or axis still wins.
  const ControllerSettings& settings = ControllerSettings::Get();
  if (settings.mobileInputType == kTiltControls && in.steer == 0)
    in.steer =
        std::clamp(Input::acceleration().x * settings.gyroSensitivity * kTiltGain, -1.0f, 1.0f);
  in.vertical = std::clamp(Input::GetAxis("Vertical"), -1.0f, 1.0f);
  in.handbrake = Held(KeyCode::Space);
  in.wheelie = std::clamp(std::max(Input::GetAxis("Wheelie"), Held(KeyCode::Q)), 0.0f, 1.0f);
  in.frontBrake = std::clamp(std::max(Input::GetAxis("FrontBrake"), Held(KeyCode::E)), 0.0f, 1.0f);
  in.nitrous = Input::GetKey(KeyCode::LeftShift);
  in.horn = Input::GetKeyDown(KeyCode::H);
  in.reset = Input::GetKeyDown(KeyCode::R);
  return in;
}

}  // namespace platform
