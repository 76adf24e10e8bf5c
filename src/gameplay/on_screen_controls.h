#pragma once
// The HUD's driving controls, worked with the mouse or with touches: pedals (throttle,
// brake, handbrake, nitrous) in every control type, and the steering of the settings'
// `mobileInputType`: 0 left and right buttons, 1 a steering wheel, 2 the device's tilt
// (nothing to touch), 3 a joystick that also works the pedals when pushed up or down.
// They feed the same virtual axes and keys as a gamepad, so the vehicle's own steering
// (at the settings' button sensitivity and gravity) applies to them as to the keys. An
// axis or key they did not set (a script's, a gamepad's) is left alone.
// They show while the pointer is the player's last device (Input::lastDevice: a touch,
// a mouse press, or a control type chosen in the settings) and are put away while the
// player drives with the keyboard or a pad; the first press that brings them back also
// takes the control under it.
#include <array>
#include <glm/vec2.hpp>

#include "engine/input.h"
#include "engine/object.h"

namespace gravelon {

class OnScreenControls : public engine::Component {
 public:
  enum class Pad { Throttle, Brake, Left, Right, Handbrake, Nitrous, Count };

  // Set by the HUD's builder; every pointer lives as long as the HUD.
  std::array<engine::Entity*, static_cast<int>(Pad::Count)> pads{};
  engine::Entity* buttonSteering = nullptr;  // holds Left and Right
  engine::Entity* wheel = nullptr;
  engine::Entity* wheelMarker = nullptr;  // child of the wheel, on its rim
  engine::Entity* tiltHint = nullptr;
  engine::Entity* joystick = nullptr;
  engine::Entity* joystickKnob = nullptr;  // child of the joystick
  float wheelLock = 120;                   // degrees of wheel turn for full steering lock
  float joystickDeadZone = 0.15f;          // of the stick's travel

  // What the controls hold this frame: steer -1..1, vertical -1..1 (1 throttle).
  float steer() const { return steer_; }
  float vertical() const { return vertical_; }
  bool held(Pad pad) const { return pointerOn_[static_cast<int>(pad)] != kNone; }
  float wheelAngle() const { return wheelAngle_; }  // degrees, clockwise positive
  bool shown() const { return shown_; }

  void OnFrame() override;
  void OnDeactivated() override;

 private:
  static constexpr int kNone = -2;
  static constexpr int kMouse = -1;
  struct Pointer {
    int id;
    glm::vec2 position;  // screen pixels, y up
    bool pressed;        // this frame
  };
  void ShowControlType(int type, bool shown);
  void Track(const Pointer* pointers, int count);
  void Publish();
  void ReleaseAll();

  std::array<int, static_cast<int>(Pad::Count)> pointerOn_{kNone, kNone, kNone,
                                                           kNone, kNone, kNone};
  int wheelPointer_ = kNone, joystickPointer_ = kNone;
  float wheelAngle_ = 0, grabAngle_ = 0, grabWheelAngle_ = 0;
  glm::vec2 stick_{0.0f};
  float steer_ = 0, vertical_ = 0;
  bool setSteer_ = false, setVertical_ = false, setHandbrake_ = false, setNitrous_ = false;
  int shownType_ = -1;
  bool shown_ = false;
};

}  // namespace gravelon
