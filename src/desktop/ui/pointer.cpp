/*
 * Turns pointer presses, moves, releases and typed keys into changes on the UI's controls, and
 * presses that land on no UI into one emulated touch. Down picks what the press belongs to (an
 * open drop-down, a control or the touch), Move continues it and Up finishes it as a click where
 * no drag was running. Typing goes to the field focused by an earlier press. FrameTouches hands
 * out the touch's changes a step at a time, so it is meant to be called once per frame.
 */
#include "desktop/ui/pointer.h"

#include <cctype>
#include <utility>

#include "desktop/ui/widget_geometry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace desktop {
namespace {

// Looks from the object up through its parents for an enabled control, so a press on a button's
// label finds the button. The search stops after the first entity with a canvas.
engine::Selectable* ControlOf(engine::Entity* o) {
  for (; o; o = o->parent()) {
    for (auto* s : o->GetAll<engine::Selectable>())
      if (s->enabled()) return s;
    if (o->Get<engine::Canvas>()) break;
  }
  return nullptr;
}

// Removes trailing continuation bytes up to and including the lead byte, so a multi-byte character
// such as C3 A9 goes as a whole.
void PopLastCodepoint(std::string& s) {
  while (!s.empty()) {
    const unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

}  // namespace

bool IsRaycastTarget(const engine::Entity& o) {
  for (auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (auto* g = dynamic_cast<const engine::Graphic*>(c.get()); g && g->raycastTarget) return true;
    // Controls the desktop draws itself (a colour picker has no image of its own).
    if (dynamic_cast<const engine::Selectable*>(c.get())) return true;
  }
  return false;
}

// Walks backwards because later nodes are drawn on top; the first match wins. A graphic with no
// control still gives a hit, with a null target, and so covers whatever is under it.
UiHit HitTest(const std::vector<engine::UiNode>& nodes, glm::vec2 p) {
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (!it->blocksRaycasts || it->depth == 0 || !it->rect.Contains(p)) continue;
    if (!IsRaycastTarget(*it->object)) continue;
    UiHit hit;
    hit.object = it->object;
    hit.target = ControlOf(it->object);
    hit.rect = it->rect;
    // Reports the control's own rectangle when a child was hit, because drags are measured against
    // the whole control.
    if (hit.target && &hit.target->entity() != it->object)
      for (const auto& n : nodes)
        if (n.object == &hit.target->entity()) hit.rect = n.rect;
    return hit;
  }
  return {};
}

std::vector<engine::UiNode> UiPointer::Layout() const { return engine::LayoutCanvases(screen_); }

// Gives -1 when no list is open, when its control has no rectangle, or when the point is off the
// rows.
int UiPointer::RowAt(glm::vec2 p) const {
  auto* d = dropdown_.get();
  if (!d) return -1;
  auto rect = engine::ScreenRectOf(d->entity(), screen_);
  if (!rect) return -1;
  const auto rows = DropdownRows(*rect, static_cast<int>(d->options.size()), screen_);
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].Contains(p)) return static_cast<int>(i);
  return -1;
}

// True means the UI took the press; false means it became a touch.
bool UiPointer::Down(glm::vec2 p) {
  // An open list takes the click first: a row chooses, anything else closes it.
  if (auto* d = dropdown_.get()) {
    // The row must be read before the list is closed, since RowAt works from dropdown_.
    const int row = RowAt(p);
    dropdown_.Reset(nullptr);
    hoveredRow_ = -1;
    if (row >= 0) {
      if (d->CanBeUsed()) d->set_value(row);
      return true;
    }
    auto rect = engine::ScreenRectOf(d->entity(), screen_);
    if (rect && rect->Contains(p)) return true;  // a click on the control closes it
  }
  const UiHit hit = HitTest(Layout(), p);
  // A control that cannot be used is not pressed, but its object still takes the press and keeps
  // it from becoming a touch.
  engine::Selectable* target = hit.target && hit.target->CanBeUsed() ? hit.target : nullptr;
  // A press anywhere but on the focused field ends the edit and keeps its text, including a press
  // outside the UI.
  if (focused_ && (!target || target != focused_.get())) EndEdit(false);
  if (!hit.object) {
    touch_.down = true;
    touch_.began = true;
    touch_.ended = false;
    touch_.position = touch_.reported = p;
    return false;
  }
  pressed_.Reset(target);
  drag_ = Drag::None;
  // Fixed at the press, so the whole drag is measured against the same rectangle.
  dragRect_ = hit.rect;
  if (dynamic_cast<engine::Slider*>(target)) {
    drag_ = Drag::Slider;
  } else if (dynamic_cast<engine::ColorPicker*>(target)) {
    drag_ = ColorPickerParts(hit.rect).hue.Contains(p) ? Drag::PickerHue : Drag::PickerSquare;
  } else if (auto* field = dynamic_cast<engine::InputField*>(target)) {
    if (focused_.get() != field) Focus(field);
  }
  // Applied at once, so a plain press on a slider or picker sets its value without any movement.
  if (drag_ != Drag::None) DragTo(p);
  return true;
}

void UiPointer::DragTo(glm::vec2 p) {
  engine::Selectable* target = pressed_.get();
  if (!target || !target->CanBeUsed()) return;
  if (auto* slider = dynamic_cast<engine::Slider*>(target); slider && drag_ == Drag::Slider) {
    // The fraction is spread over the slider's range: 0.25 between 10 and 30 asks for 15.
    const float f = SliderFraction(SliderParts(dragRect_), p);
    slider->set_value(slider->minValue + (slider->maxValue - slider->minValue) * f);
  } else if (auto* picker = dynamic_cast<engine::ColorPicker*>(target)) {
    const auto parts = ColorPickerParts(dragRect_);
    auto frac = [](const engine::UiRect& r, glm::vec2 q) {
      // Sizes under one pixel count as one, which avoids dividing by zero. In a square 200 wide
      // starting at x 100, a pointer at 150 gives a saturation of 0.25, and points outside clamp
      // to the edge.
      const glm::vec2 s = glm::max(r.size(), glm::vec2(1.0f));
      return glm::clamp((q - r.min) / s, glm::vec2(0.0f), glm::vec2(1.0f));
    };
    if (drag_ == Drag::PickerHue)
      picker->SetHSV(frac(parts.hue, p).y, picker->s(), picker->v());
    else if (drag_ == Drag::PickerSquare) {
      const glm::vec2 sv = frac(parts.square, p);
      picker->SetHSV(picker->h(), sv.x, sv.y);
    }
  }
}

void UiPointer::Move(glm::vec2 p) {
  if (touch_.down) touch_.position = p;
  if (drag_ != Drag::None) DragTo(p);
  // An open list has the pointer to itself, so no control is tinted as hovered behind it.
  if (dropdown_) {
    hoveredRow_ = RowAt(p);
    hovered_.Reset(nullptr);
    return;
  }
  const UiHit hit = HitTest(Layout(), p);
  hovered_.Reset(hit.target && hit.target->CanBeUsed() ? hit.target : nullptr);
}

void UiPointer::Up(glm::vec2 p) {
  if (touch_.down) {
    touch_.position = p;
    touch_.down = false;
    touch_.ended = true;
  }
  engine::Selectable* target = pressed_.get();
  // The press and the drag are cleared before the control is acted on, so code run by a button's
  // Press finds neither still in progress.
  pressed_.Reset(nullptr);
  const Drag drag = std::exchange(drag_, Drag::None);
  // Releasing a drag is not a click; its value was already set by DragTo.
  if (!target || drag != Drag::None || !target->CanBeUsed()) return;
  // A click is a press and a release on the same control.
  const UiHit hit = HitTest(Layout(), p);
  if (hit.target != target) return;
  if (auto* button = dynamic_cast<engine::Button*>(target)) {
    button->Press();
  } else if (auto* toggle = dynamic_cast<engine::Toggle*>(target)) {
    toggle->set_isOn(!toggle->isOn());
  } else if (auto* dropdown = dynamic_cast<engine::Dropdown*>(target)) {
    if (!dropdown->options.empty()) {
      dropdown_.Reset(dropdown);
      hoveredRow_ = RowAt(p);
    }
  }
}

// Keeps two copies of the text: edit_ follows the typing, while original_ stays as it was for
// Escape to restore.
void UiPointer::Focus(engine::InputField* field) {
  focused_.Reset(field);
  edit_ = original_ = field ? field->text() : std::string();
}

void UiPointer::EndEdit(bool restore) {
  auto* field = focused_.get();
  // Focus is dropped before submitting, so a nested call during SubmitText finds no field and
  // returns.
  focused_.Reset(nullptr);
  if (!field) return;
  field->SubmitText(restore ? original_ : edit_);
}

// Filters byte by byte, judging signs and points against both the current text and what has been
// accepted. With "3" in a decimal field, typing "-1.5a" adds "1.5": the minus is no longer first
// and the letter is not a digit.
std::string FilterForField(const engine::InputField& field, std::string_view typed,
                           const std::string& current) {
  using T = engine::InputField::ContentType;
  std::string out;
  bool hasPoint = current.find('.') != std::string::npos;
  bool empty = current.empty();
  for (char ch : typed) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) continue;
    bool keep = true;
    switch (field.contentType) {
      case T::IntegerNumber: keep = std::isdigit(c) || (c == '-' && empty && out.empty()); break;
      case T::DecimalNumber:
        keep = std::isdigit(c) || (c == '-' && empty && out.empty()) || (c == '.' && !hasPoint);
        if (c == '.') hasPoint = true;
        break;
      // The range check drops the bytes of non-ASCII characters, leaving ASCII letters and digits.
      case T::Alphanumeric: keep = c < 0x80 && std::isalnum(c); break;
      default: break;
    }
    if (keep) out += ch;
  }
  return out;
}

// Typed text is appended at the end; there is no caret position to insert at.
void UiPointer::TypeText(std::string_view utf8) {
  auto* field = focused_.get();
  if (!field || !field->CanBeUsed()) return;
  const std::string add = FilterForField(*field, utf8, edit_);
  if (add.empty()) return;
  field->set_text(edit_ + add);
  edit_ = field->text();  // the field cuts at its limit
}

// Returns whether the field consumed the key. Backspace counts as consumed even when there is
// nothing to delete, so it does not reach other handlers.
bool UiPointer::Key(engine::KeyCode key) {
  auto* field = focused_.get();
  if (!field) return false;
  switch (key) {
    case engine::KeyCode::Backspace:
      if (field->CanBeUsed() && !edit_.empty()) {
        PopLastCodepoint(edit_);
        field->set_text(edit_);
      }
      return true;
    case engine::KeyCode::Return: EndEdit(false); return true;
    case engine::KeyCode::Escape: EndEdit(true); return true;
    default: return false;
  }
}

// Reports at most one touch per call, with its movement since the last report. A press at (10, 10)
// that moves to (14, 10) in the same frame gives Began at (10, 10), then Moved with a delta of (4,
// 0); if it was also released, the second report is Ended with that delta.
std::vector<engine::Touch> UiPointer::FrameTouches() {
  std::vector<engine::Touch> out;
  EmulatedTouch& t = touch_;
  if (!t.began && !t.down && !t.ended) return out;
  engine::Touch touch;
  touch.fingerId = 0;
  if (t.began) {
    // Where the press was; the moves since then come next frame.
    touch.phase = engine::TouchPhase::Began;
    touch.position = t.reported;
    t.began = false;  // a release in the same frame ends it next frame
  } else {
    touch.position = t.position;
    touch.deltaPosition = t.position - t.reported;
    if (t.ended) {
      touch.phase = engine::TouchPhase::Ended;
      t.ended = false;
    } else {
      touch.phase =
          t.position != t.reported ? engine::TouchPhase::Moved : engine::TouchPhase::Stationary;
    }
    t.reported = t.position;
  }
  out.push_back(touch);
  return out;
}

}  // namespace desktop
