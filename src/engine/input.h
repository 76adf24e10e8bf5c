#pragma once
// Keyboard, mouse, touch and tilt. Backends (the desktop window, the script runner)
// feed the state before a frame; the game reads it during the frame. "Down" events
// (a key or button going down) last one frame.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// clang-format off
enum class KeyCode {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Tab, Backspace, Delete,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Up, Down, Left, Right,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Mouse0, Mouse1, Mouse2,
  Count
};
// clang-format on

// "W", "Space", "LeftShift", "Up", "Alpha1", "F11", ...; empty for an unknown name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// What the player worked last: the pointer (mouse or touch), the keyboard or a game pad.
// The HUD's touch controls show for the pointer and hide for the others.
enum class InputDevice { Pointer, Keyboard, Gamepad };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  // Virtual axes, -1..1: "Horizontal" (A/D, Left/Right), "Vertical" (W/S, Up/Down),
  // "Mouse X", "Mouse Y", "Mouse ScrollWheel". A held value (SetAxis) wins over keys.
  static float GetAxis(std::string_view name);
  static float GetAxisRaw(std::string_view name);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static glm::vec2 mousePosition();
  static glm::vec2 mouseScrollDelta();
  static int touchCount();
  static Touch GetTouch(int index);
  // The device's acceleration in g; lying flat is (0, 0, -1).
  static glm::vec3 acceleration();
  // The pointer until a key or a pad is reported; a session starts with the pointer.
  static InputDevice lastDevice();

  // ---- fed by backends ----
  static void SetKey(KeyCode key, bool down);
  static void SetAxis(const std::string& name, std::optional<float> value);
  static void SetMouseButton(int button, bool down);
  static void SetMousePosition(glm::vec2 position);
  static void AddScroll(glm::vec2 delta);
  static void SetTouches(std::vector<Touch> touches);
  static void SetAcceleration(glm::vec3 g);
  // A press of the primary mouse button and a new touch report the pointer themselves. Keys and
  // pads are reported apart from SetKey and SetAxis, which the game's own virtual controls also
  // feed: backends call this for the player's own presses only.
  static void SetLastDevice(InputDevice device);

  static void EndFrame();
  static void Reset();
};

}  // namespace engine
