/*
 * Holds one process-wide input state that backends write through the setters and the game polls
 * through the getters. A setter that takes a key or button from up to down also raises a flag that
 * lasts until EndFrame, which clears the scroll and moves the mouse reference point as well.
 * EndFrame therefore has to come after the frame's reads and before the next events are fed. The
 * state has no lock.
 */
#include "engine/input.h"

#include <array>
#include <map>

#include "engine/session_resets.h"

namespace engine {
namespace {

// clang-format off
constexpr std::string_view kNames[] = {
    "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P",
    "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "Alpha0", "Alpha1", "Alpha2", "Alpha3",
    "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9", "Space", "Return", "Escape",
    "Tab", "Backspace", "Delete", "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt", "RightAlt", "Up", "Down", "Left", "Right", "F1", "F2", "F3", "F4", "F5", "F6",
    "F7", "F8", "F9", "F10", "F11", "F12", "Mouse0", "Mouse1", "Mouse2"};
// clang-format on
static_assert(std::size(kNames) == static_cast<std::size_t>(KeyCode::Count));

constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);

struct State {
  std::array<bool, kKeys> held{}, down{};
  std::array<bool, 3> mouseHeld{}, mouseDown{};
  glm::vec2 mouse{0.0f}, lastMouse{0.0f}, scroll{0.0f};
  std::vector<Touch> touches;
  glm::vec3 acceleration{0, 0, -1};
  // The transparent comparator lets find take a string_view without building a string.
  std::map<std::string, float, std::less<>> axes;
  InputDevice lastDevice = InputDevice::Pointer;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
State& S() {
  static State s;
  return s;
}

// The constant exists for the side effect of its initialiser, which registers the reset before
// main runs.
[[maybe_unused]] const bool kSessionReset = SessionResets::Add("input", [] { Input::Reset(); });

std::size_t Index(KeyCode k) { return static_cast<std::size_t>(k); }

// Opposite keys cancel: A and D together give 1 - 1 = 0, while A and Left together still give -1.
float KeyAxis(KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
  auto& s = S();
  float v = 0;
  if (s.held[Index(pos1)] || s.held[Index(pos2)]) v += 1;
  if (s.held[Index(neg1)] || s.held[Index(neg2)]) v -= 1;
  return v;
}

}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  // Starts at 1, so the name "None" counts as unknown.
  for (std::size_t i = 1; i < kKeys; ++i)
    if (kNames[i] == name) return static_cast<KeyCode>(i);
  // Friendly aliases for scripts.
  if (name == "Enter") return KeyCode::Return;
  if (name == "Shift") return KeyCode::LeftShift;
  // Relies on Alpha0 to Alpha9 being consecutive: "7" gives Alpha0 + 7, which is Alpha7.
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
    return static_cast<KeyCode>(Index(KeyCode::Alpha0) + (name[0] - '0'));
  return std::nullopt;
}

bool Input::GetKey(KeyCode k) { return Index(k) < kKeys && S().held[Index(k)]; }
bool Input::GetKeyDown(KeyCode k) { return Index(k) < kKeys && S().down[Index(k)]; }

float Input::GetAxisRaw(std::string_view name) {
  auto& s = S();
  // A value set to 0 still overrides the keys; only erasing it hands the axis back to them.
  if (auto it = s.axes.find(name); it != s.axes.end()) return it->second;
  if (name == "Horizontal") return KeyAxis(KeyCode::A, KeyCode::Left, KeyCode::D, KeyCode::Right);
  if (name == "Vertical") return KeyAxis(KeyCode::S, KeyCode::Down, KeyCode::W, KeyCode::Up);
  // Movement since the last EndFrame, not clamped: 30 units give 3.
  if (name == "Mouse X") return (s.mouse.x - s.lastMouse.x) * 0.1f;
  if (name == "Mouse Y") return (s.mouse.y - s.lastMouse.y) * 0.1f;
  if (name == "Mouse ScrollWheel") return s.scroll.y * 0.1f;
  return 0;
}

float Input::GetAxis(std::string_view name) { return GetAxisRaw(name); }

bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && S().mouseHeld[b]; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < 3 && S().mouseDown[b]; }
glm::vec2 Input::mousePosition() { return S().mouse; }
glm::vec2 Input::mouseScrollDelta() { return S().scroll; }
int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int i) {
  auto& t = S().touches;
  // An index out of range gives a default Touch, whose phase is Began, so check touchCount first.
  return (i >= 0 && i < static_cast<int>(t.size())) ? t[i] : Touch{};
}
glm::vec3 Input::acceleration() { return S().acceleration; }
InputDevice Input::lastDevice() { return S().lastDevice; }

void Input::SetKey(KeyCode k, bool down) {
  auto& s = S();
  const auto i = Index(k);
  // A repeated report of the same state is ignored, so a key that stays held does not raise its
  // down flag again.
  if (i >= kKeys || s.held[i] == down) return;
  s.held[i] = down;
  // Releasing leaves the flag set, so a press and release within one frame are still seen by
  // GetKeyDown.
  if (down) s.down[i] = true;
}

void Input::SetAxis(const std::string& name, std::optional<float> value) {
  if (value)
    S().axes[name] = *value < -1 ? -1 : (*value > 1 ? 1 : *value);
  else
    S().axes.erase(name);
}

void Input::SetMouseButton(int b, bool down) {
  auto& s = S();
  if (b < 0 || b >= 3 || s.mouseHeld[b] == down) return;
  s.mouseHeld[b] = down;
  if (down) s.mouseDown[b] = true;
  if (down && b == 0) s.lastDevice = InputDevice::Pointer;
}

void Input::SetMousePosition(glm::vec2 p) { S().mouse = p; }
void Input::AddScroll(glm::vec2 d) { S().scroll += d; }
void Input::SetTouches(std::vector<Touch> touches) {
  for (const Touch& t : touches)
    if (t.phase == TouchPhase::Began) S().lastDevice = InputDevice::Pointer;
  S().touches = std::move(touches);
}
void Input::SetAcceleration(glm::vec3 g) { S().acceleration = g; }
void Input::SetLastDevice(InputDevice device) { S().lastDevice = device; }

void Input::EndFrame() {
  auto& s = S();
  s.down.fill(false);
  s.mouseDown.fill(false);
  s.scroll = {0, 0};
  // The mouse axes read 0 from here until the position changes again.
  s.lastMouse = s.mouse;
}

void Input::Reset() { S() = State{}; }

}  // namespace engine
