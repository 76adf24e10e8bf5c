#pragma once
// Widgets the player can use. A widget is interactable when its own flag is set and no
// CanvasGroup above it turns interaction off.
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"

namespace engine {

class Selectable : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::Selectable;
  bool interactable = true;
  // Its own flag and every CanvasGroup above it.
  bool IsInteractable() const;
  // Active in the hierarchy and interactable: what a click needs.
  bool CanBeUsed() const;
};

class Button : public Selectable {
 public:
  static constexpr ComponentKind kKind = ComponentKind::Button;
  Event<> onClick;
  // A click: runs onClick when the button can be used; answers whether it did.
  bool Press();
};

class ToggleGroup;

class Toggle : public Selectable {
 public:
  static constexpr ComponentKind kKind = ComponentKind::Toggle;
  ~Toggle() override;
  bool isOn() const { return isOn_; }
  // Sets the state; a change runs onValueChanged (and lets the group switch others off).
  void set_isOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void SetGroup(ToggleGroup* group);
  ToggleGroup* group() const { return group_; }
  Event<bool> onValueChanged;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  bool isOn_ = false;
  ToggleGroup* group_ = nullptr;
};

// At most one of its toggles is on; with allowSwitchOff false the on one stays on when
// clicked.
class ToggleGroup : public Component {
 public:
  ~ToggleGroup() override;
  bool allowSwitchOff = false;
  const std::vector<Toggle*>& toggles() const { return toggles_; }
  Toggle* ActiveToggle() const;

 private:
  friend class Toggle;
  std::vector<Toggle*> toggles_;
};

class Slider : public Selectable {
 public:
  static constexpr ComponentKind kKind = ComponentKind::Slider;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  float value() const { return value_; }
  // Clamps (and rounds for whole numbers); a change runs onValueChanged.
  void set_value(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  Event<float> onValueChanged;

 private:
  float Constrain(float v) const;
  float value_ = 0;
};

class Text;

class Dropdown : public Selectable {
 public:
  static constexpr ComponentKind kKind = ComponentKind::Dropdown;
  std::vector<std::string> options;
  Text* captionText = nullptr;  // shows the chosen option
  int value() const { return value_; }
  // Chooses an option (clamped to the list); a change runs onValueChanged.
  void set_value(int v);
  void RefreshShownValue();
  Event<int> onValueChanged;

 private:
  int value_ = 0;
};

class InputField : public Selectable {
 public:
  static constexpr ComponentKind kKind = ComponentKind::InputField;
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };
  int characterLimit = 0;  // 0: no limit (counted in UTF-8 code points)
  ContentType contentType = ContentType::Standard;
  Text* textComponent = nullptr;  // shows the text
  Text* placeholder = nullptr;

  const std::string& text() const { return text_; }
  // Sets the text (cut to the limit); a change runs onValueChanged.
  void set_text(const std::string& t);
  void SetTextWithoutNotify(const std::string& t);
  // What a player's typing does: set the text, then end the edit (onEndEdit).
  void SubmitText(const std::string& t);
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

 private:
  std::string Limit(const std::string& t) const;
  void Show();
  std::string text_;
};

}  // namespace engine
