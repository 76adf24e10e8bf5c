/*
 * Turns mouse and touch presses into the virtual axes and keys used for driving. Each frame
 * OnFrame brings the visible layout up to date and gathers the pointers that are down; Track then
 * ties them to the pads, wheel or joystick, and Publish derives steering and pedals from those
 * ties. A tie is a pointer id stored per control, kept until that pointer disappears. ReleaseAll
 * clears the ties and publishes the result, so nothing stays pressed across a layout change or a
 * deactivation.
 */
#include "gameplay/on_screen_controls.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <optional>
#include <vector>

#include "engine/game_clock.h"
#include "engine/math_functions.h"
#include "engine/render/renderer.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "platform/vehicle/controller_settings.h"

namespace gravelon {
namespace {

using engine::Input;
using engine::KeyCode;
using Pad = OnScreenControls::Pad;

constexpr int kButtons = 0, kWheel = 1, kTilt = 2, kJoystick = 3;
constexpr float kWheelReturn = 540;  // degrees per second, once let go

int Index(Pad pad) { return static_cast<int>(pad); }

glm::vec2 ScreenSize() {
  return {static_cast<float>(engine::Display::width), static_cast<float>(engine::Display::height)};
}

// A missing or hidden object yields no rectangle, so Hit cannot tie a press to a control that is
// off screen.
std::optional<engine::UiRect> RectOf(const engine::Entity* object) {
  if (!object || !object->activeInTree()) return std::nullopt;
  return engine::ScreenRectOf(*object, ScreenSize());
}

bool Hit(const engine::Entity* object, glm::vec2 at) {
  auto rect = RectOf(object);
  return rect && rect->Contains(at);
}

// Clockwise from straight up, degrees.
float AngleAround(glm::vec2 centre, glm::vec2 at) {
  const glm::vec2 d = at - centre;
  // Passing x before y puts zero at the top: a pointer straight right of the centre gives atan2(1,
  // 0), which is 90 degrees.
  return std::atan2(d.x, d.y) * engine::math::kRadToDeg;
}

// Rescales what lies beyond the zone so the output starts from 0 without a jump: with a zone of
// 0.15, an input of 0.15 gives 0, 0.575 gives 0.5 and 1 gives 1. The zone must stay below 1.
float DeadZoned(float v, float zone) {
  if (std::abs(v) <= zone) return 0;
  return (v - std::copysign(zone, v)) / (1 - zone);
}

void Place(engine::Entity* object, glm::vec2 canvasOffset) {
  if (!object) return;
  if (auto* rect = object->Get<engine::RectTransform>()) rect->anchoredPosition = canvasOffset;
}

// Half the width of an object's rectangle in canvas units (what its children move in).
float HalfWidth(const engine::Entity* object) {
  auto* rect = object ? object->Get<engine::RectTransform>() : nullptr;
  return rect ? rect->sizeDelta.x * 0.5f : 0;
}

}  // namespace

void OnScreenControls::ShowControlType(int type, bool shown) {
  // Without this, a pointer still down on a control about to be hidden would go on holding it.
  ReleaseAll();
  shownType_ = type;
  shown_ = shown;
  auto show = [](engine::Entity* o, bool on) {
    if (o) o->SetActive(on);
  };
  for (Pad pedal : {Pad::Throttle, Pad::Brake, Pad::Handbrake, Pad::Nitrous})
    show(pads[Index(pedal)], shown);
  show(buttonSteering, shown && type == kButtons);
  show(wheel, shown && type == kWheel);
  show(tiltHint, shown && type == kTilt);
  show(joystick, shown && type == kJoystick);
}

void OnScreenControls::OnFrame() {
  const int type = platform::ControllerSettings::Get().mobileInputType;
  const bool shown = Input::lastDevice() == engine::InputDevice::Pointer;
  // Runs only on a change, because ShowControlType drops the held pointers.
  if (type != shownType_ || shown != shown_) ShowControlType(type, shown);

  std::vector<Pointer> pointers;
  if (Input::GetMouseButton(0))
    pointers.push_back({kMouse, Input::mousePosition(), Input::GetMouseButtonDown(0)});
  for (int i = 0; i < Input::touchCount(); ++i) {
    const engine::Touch t = Input::GetTouch(i);
    // Leaving finished touches out is what frees their controls: Track no longer finds the id.
    if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) continue;
    pointers.push_back({t.fingerId, t.position, t.phase == engine::TouchPhase::Began});
  }
  Track(pointers.data(), static_cast<int>(pointers.size()));
  Publish();
}

void OnScreenControls::Track(const Pointer* pointers, int count) {
  auto find = [&](int id) -> const Pointer* {
    for (int i = 0; i < count; ++i)
      if (pointers[i].id == id) return &pointers[i];
    return nullptr;
  };
  // Let go: the pointer is gone.
  for (int& on : pointerOn_)
    if (on != kNone && !find(on)) on = kNone;
  if (wheelPointer_ != kNone && !find(wheelPointer_)) wheelPointer_ = kNone;
  if (joystickPointer_ != kNone && !find(joystickPointer_)) joystickPointer_ = kNone;

  // A new press takes the control under it, and keeps it however far it is dragged.
  for (int i = 0; i < count; ++i) {
    const Pointer& p = pointers[i];
    if (!p.pressed) continue;
    // Wheel and joystick are tried before the pads, and a press takes at most one control. A
    // control already held ignores further presses.
    if (wheelPointer_ == kNone && Hit(wheel, p.position)) {
      wheelPointer_ = p.id;
      grabAngle_ = AngleAround(RectOf(wheel)->center(), p.position);
      continue;
    }
    if (joystickPointer_ == kNone && Hit(joystick, p.position)) {
      joystickPointer_ = p.id;
      continue;
    }
    for (int pad = 0; pad < Index(Pad::Count); ++pad)
      if (pointerOn_[pad] == kNone && Hit(pads[pad], p.position)) {
        pointerOn_[pad] = p.id;
        break;
      }
  }

  const float dt = engine::GameClock::realFrameSeconds();
  if (const Pointer* p = wheelPointer_ != kNone ? find(wheelPointer_) : nullptr) {
    // Turned by the angle the pointer sweeps round the centre, so the wheel follows a
    // circling drag past the top without jumping.
    const float now = AngleAround(RectOf(wheel)->center(), p->position);
    // The clamp acts on the running total, so sweep beyond the lock is discarded: at 120 degrees,
    // dragging 30 further and then 10 back gives 110.
    wheelAngle_ =
        std::clamp(wheelAngle_ + engine::math::DeltaAngle(grabAngle_, now), -wheelLock, wheelLock);
    grabAngle_ = now;
  } else {
    // A wheel let go at 120 degrees is centred again after about 0.22 s.
    wheelAngle_ = engine::math::StepToward(wheelAngle_, 0, kWheelReturn * dt);
  }
  // Angle 0 is straight up, hence sine for x and cosine for y.
  const float rim = HalfWidth(wheel) * 0.78f;
  const float a = wheelAngle_ * engine::math::kDegToRad;
  Place(wheelMarker, {rim * std::sin(a), rim * std::cos(a)});

  stick_ = glm::vec2(0.0f);
  if (const Pointer* p = joystickPointer_ != kNone ? find(joystickPointer_) : nullptr) {
    const engine::UiRect rect = *RectOf(joystick);
    // Measured in half widths, so 1 is the rim; the one-pixel floor prevents a division by zero.
    const glm::vec2 offset = (p->position - rect.center()) / std::max(1.0f, rect.size().x * 0.5f);
    // Drags past the rim keep their direction but are cut to length 1: (3, 4) becomes (0.6, 0.8).
    stick_ = glm::length(offset) > 1 ? glm::normalize(offset) : offset;
  }
  Place(joystickKnob, stick_ * HalfWidth(joystick));
}

void OnScreenControls::Publish() {
  const bool left = held(Pad::Left), right = held(Pad::Right);
  const bool steering = left || right || wheelPointer_ != kNone || joystickPointer_ != kNone;
  steer_ = 0;
  // Both buttons together give 0, yet the axis stays claimed because `steering` is still true. A
  // held wheel or joystick overrides the buttons below.
  if (left != right) steer_ = right ? 1.0f : -1.0f;
  // With a lock of 120 degrees, a wheel turned by 60 steers 0.5. Once it is let go the axis is
  // given up at once, even while the marker still turns back.
  if (wheelPointer_ != kNone) steer_ = std::clamp(wheelAngle_ / wheelLock, -1.0f, 1.0f);
  if (joystickPointer_ != kNone) steer_ = DeadZoned(stick_.x, joystickDeadZone);

  const bool throttle = held(Pad::Throttle), brake = held(Pad::Brake);
  const float stickVertical = joystickPointer_ != kNone ? DeadZoned(stick_.y, joystickDeadZone) : 0;
  const bool pedalling = throttle || brake || stickVertical != 0;
  vertical_ = (throttle ? 1.0f : 0.0f) - (brake ? 1.0f : 0.0f);
  // The pedals outrank the stick, which counts only when they are both up or cancel each other.
  if (vertical_ == 0) vertical_ = stickVertical;

  // `owned` records that this component set the axis, so it is cleared once, on the first idle
  // call, and left untouched afterwards.
  auto axis = [](const char* name, bool on, float value, bool& owned) {
    if (on) {
      Input::SetAxis(name, value);
      owned = true;
    } else if (owned) {
      Input::SetAxis(name, std::nullopt);
      owned = false;
    }
  };
  axis("Horizontal", steering, steer_, setSteer_);
  axis("Vertical", pedalling, vertical_, setVertical_);
  auto key = [](KeyCode k, bool on, bool& owned) {
    // Acts only on a change, so a key held by other means is not overwritten each frame.
    if (on == owned) return;
    Input::SetKey(k, on);
    owned = on;
  };
  key(KeyCode::Space, held(Pad::Handbrake), setHandbrake_);
  key(KeyCode::LeftShift, held(Pad::Nitrous), setNitrous_);
}

void OnScreenControls::ReleaseAll() {
  pointerOn_.fill(kNone);
  wheelPointer_ = joystickPointer_ = kNone;
  stick_ = glm::vec2(0.0f);
  Publish();
}

void OnScreenControls::OnDeactivated() {
  // Has to publish as well as clear, since OnFrame can't be relied on to let go of the axes and
  // keys once deactivated.
  ReleaseAll();
  // Matches none of the control types, so the next OnFrame lays the controls out again.
  shownType_ = -1;
}

}  // namespace gravelon
