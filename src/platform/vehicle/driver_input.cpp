#include "platform/vehicle/driver_input.h"

#include <algorithm>

#include "engine/input.h"

namespace platform {
namespace {

float Held(engine::KeyCode key) { return engine::Input::GetKey(key) ? 1.0f : 0.0f; }

}  // namespace

DriverInput ReadDriverInput() {
  using engine::Input;
  using engine::KeyCode;
  DriverInput in;
  in.steer = std::clamp(Input::GetAxis("Horizontal"), -1.0f, 1.0f);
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
