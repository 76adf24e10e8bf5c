#pragma once
// The mouse on the UI: hit testing from the topmost widget down, clicks, drags, the
// focused input field with its typing, the open drop-down list, and the touch the mouse
// stands for when it drags over no widget. It calls the same widget operations scripts
// do (Button::Press, Toggle::set_isOn, Slider::set_value, ...). No window code: tests
// drive it directly. Positions are screen pixels, y up from the bottom-left.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"
#include "engine/object.h"
#include "engine/ui/color_picker.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"

namespace desktop {

// The widget a pointer position lands on.
struct UiHit {
  engine::Entity* object = nullptr;      // the topmost raycast target under the point
  engine::Selectable* target = nullptr;  // the control it belongs to, if any
  engine::UiRect rect;                   // the target's (or the object's) rectangle
};
// Null object: the point is over no widget (the click goes to the game).
UiHit HitTest(const std::vector<engine::UiNode>& nodes, glm::vec2 p);
// Whether the object takes the clicks over it: an enabled graphic that is a raycast
// target, or a control the desktop draws itself.
bool IsRaycastTarget(const engine::Entity& o);

class UiPointer {
 public:
  void SetScreen(glm::vec2 size) { screen_ = size; }
  glm::vec2 screen() const { return screen_; }

  // A primary button press, move and release. Down answers whether the UI took it.
  bool Down(glm::vec2 p);
  void Move(glm::vec2 p);
  void Up(glm::vec2 p);

  // Typing into the focused input field.
  void TypeText(std::string_view utf8);
  // Backspace deletes, Return submits, Escape restores the text the edit began with;
  // both end the edit. Answers whether the key went to a field.
  bool Key(engine::KeyCode key);
  engine::InputField* focused() const { return focused_.get(); }
  void EndEdit(bool restore);

  // The touch of this frame (none, or one while the mouse drags over no widget).
  std::vector<engine::Touch> FrameTouches();

  // What the drawing shows.
  engine::Selectable* hovered() const { return hovered_.get(); }
  engine::Selectable* pressed() const { return pressed_.get(); }
  engine::Dropdown* openDropdown() const { return dropdown_.get(); }
  int hoveredRow() const { return hoveredRow_; }

 private:
  enum class Drag { None, Slider, PickerSquare, PickerHue };
  std::vector<engine::UiNode> Layout() const;
  void DragTo(glm::vec2 p);
  void Focus(engine::InputField* field);
  int RowAt(glm::vec2 p) const;

  glm::vec2 screen_{1280, 720};
  engine::Handle<engine::Selectable> hovered_, pressed_;
  engine::Handle<engine::Dropdown> dropdown_;
  engine::Handle<engine::InputField> focused_;
  std::string edit_, original_;
  Drag drag_ = Drag::None;
  engine::UiRect dragRect_;
  int hoveredRow_ = -1;

  struct EmulatedTouch {
    bool down = false, began = false, ended = false;
    glm::vec2 position{0.0f}, reported{0.0f};
  } touch_;
};

// Keeps what the field accepts: digits for numbers, letters and digits for
// alphanumeric text.
std::string FilterForField(const engine::InputField& field, std::string_view typed,
                           const std::string& current);

}  // namespace desktop
