#pragma once
// The player's driving input for one fixed step, from the keyboard and the virtual
// axes a gamepad, the on-screen controls or a script hold: W/S or Up/Down (the
// "Vertical" axis) throttle and brake, A/D or Left/Right ("Horizontal") steer, Space
// handbrake, Left Shift nitrous, Q ("Wheelie") wheelie, E ("FrontBrake") front brake,
// H horn, R back on the road. With the tilt control type of the settings the device's
// lean steers (gyroSensitivity). Axes are -1..1, the rest 0..1.
namespace platform {

struct DriverInput {
  float steer = 0;     // -1 left .. 1 right
  float vertical = 0;  // 1 throttle, -1 brake (reverse when stopped)
  float handbrake = 0;
  float wheelie = 0;
  float frontBrake = 0;
  bool nitrous = false;
  bool horn = false;   // pressed this frame
  bool reset = false;  // pressed this frame
};

DriverInput ReadDriverInput();

}  // namespace platform
