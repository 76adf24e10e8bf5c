/*
 * Implements the state changes of the usable widgets. The notifying setters first bring the value
 * into range, stop if nothing changed, then store it and run the event last, so listeners see the
 * new state; the WithoutNotify forms skip the event. Toggles and their group hold plain pointers
 * to each other, and each side unlinks itself when destroyed.
 */
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  for (const Entity* o = &entity(); o; o = o->parent())
    for (auto* group : o->GetAll<CanvasGroup>())
      if (!group->interactable) return false;
  return true;
}

bool Selectable::CanBeUsed() const {
  return entity().isLive() && entity().activeInTree() && IsInteractable();
}

bool Button::Press() {
  if (!CanBeUsed()) return false;
  onClick.Invoke();
  return true;
}

// ---- Toggle ----

Toggle::~Toggle() { SetGroup(nullptr); }

// Leaves the old group's list before joining the new one; null only leaves. The destructor relies
// on this so that no group keeps a pointer to a dead toggle.
void Toggle::SetGroup(ToggleGroup* group) {
  if (group_) {
    auto& list = group_->toggles_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  group_ = group;
  if (group_) group_->toggles_.push_back(this);
}

void Toggle::set_isOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  // Only notifying calls are refused here; SetIsOnWithoutNotify(false) can leave the group with
  // none on.
  if (group_ && !on && isOn_ && !group_->allowSwitchOff && notify) {
    // The last one on in a group that must keep one stays on.
    bool otherOn = false;
    for (auto* t : group_->toggles_)
      if (t != this && t->isOn_) otherOn = true;
    if (!otherOn) return;
  }
  if (isOn_ == on) return;
  // Must be stored before the others are switched off: their nested Set(false) looks for another
  // toggle that is on, and would be refused if this one were still off.
  isOn_ = on;
  if (on && group_) {
    // Goes over a copy, since a listener run by the nested Set may change the group's list. The
    // others' events come before this toggle's own.
    for (auto* t : std::vector<Toggle*>(group_->toggles_))
      if (t != this && t->isOn_) t->Set(false, notify);
  }
  if (notify) onValueChanged.Invoke(on);
}

ToggleGroup::~ToggleGroup() {
  // Otherwise a toggle outliving the group would reach into a destroyed list from SetGroup.
  for (auto* t : toggles_) t->group_ = nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
  for (auto* t : toggles_)
    if (t->isOn()) return t;
  return nullptr;
}

// ---- Slider ----

float Slider::Constrain(float v) const {
  // minValue may be the larger one, but clamp needs its bounds in order.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::set_value(float v) {
  v = Constrain(v);
  if (v == value_) return;
  value_ = v;
  onValueChanged.Invoke(v);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Constrain(v); }

float Slider::normalizedValue() const {
  // Works for reversed ends too: from 10 to 0, value 4 gives -6 / -10 = 0.6.
  return maxValue != minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
}

// ---- Dropdown ----

void Dropdown::set_value(int v) {
  const int count = static_cast<int>(options.size());
  v = count == 0 ? 0 : std::clamp(v, 0, count - 1);
  if (v == value_) return;
  value_ = v;
  RefreshShownValue();
  onValueChanged.Invoke(v);
}

// set_value stops early on an unchanged index, so call this after editing the options to renew the
// caption.
void Dropdown::RefreshShownValue() {
  if (captionText && value_ >= 0 && value_ < static_cast<int>(options.size()))
    captionText->text = options[value_];
}

// ---- InputField ----

std::string InputField::Limit(const std::string& t) const {
  if (characterLimit <= 0) return t;
  int points = 0;
  for (std::size_t i = 0; i < t.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. The cut falls
    // before the next character's first byte, so no character is split: "éa" with limit 1 keeps
    // both bytes of "é".
    if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80) {
      if (points == characterLimit) return t.substr(0, i);
      ++points;
    }
  }
  return t;
}

void InputField::Show() {
  if (textComponent)
    textComponent->text =
        contentType == ContentType::Password ? std::string(text_.size(), '*') : text_;
  if (placeholder) placeholder->entity().SetActive(text_.empty());
}

void InputField::set_text(const std::string& t) {
  const std::string limited = Limit(t);
  if (limited == text_) return;
  text_ = limited;
  Show();
  onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(const std::string& t) {
  text_ = Limit(t);
  Show();
}

void InputField::SubmitText(const std::string& t) {
  set_text(t);
  // Runs even when set_text found no change.
  onEndEdit.Invoke(text_);
}

}  // namespace engine
