#include "content/ui_builder.h"

namespace content::ui {

using engine::GameObject;

GameObject& Canvas(GameObject& root) {
  root.AddComponent<engine::RectTransform>().Stretch();
  root.AddComponent<engine::Canvas>();
  return root;
}

GameObject& Node(GameObject& parent, const std::string& name, const Rect& rect) {
  GameObject& o = parent.AddChild(name);
  o.AddComponent<engine::RectTransform>().Place(rect.anchor, rect.position, rect.size);
  return o;
}

GameObject& Stretched(GameObject& parent, const std::string& name) {
  GameObject& o = parent.AddChild(name);
  o.AddComponent<engine::RectTransform>().Stretch();
  return o;
}

engine::Image& Panel(GameObject& parent, const std::string& name, const Rect& rect,
                     engine::Color color) {
  auto& image = Node(parent, name, rect).AddComponent<engine::Image>();
  image.color = color;
  return image;
}

engine::Image& FullScreenPanel(GameObject& parent, const std::string& name, engine::Color color) {
  auto& image = Stretched(parent, name).AddComponent<engine::Image>();
  image.color = color;
  return image;
}

engine::Text& Label(GameObject& parent, const std::string& name, const std::string& text,
                    const Rect& rect, int fontSize, engine::TextAnchor align) {
  auto& label = Node(parent, name, rect).AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.alignment = align;
  label.color = kTextColor;
  label.raycastTarget = false;
  return label;
}

engine::Button& Button(GameObject& parent, const std::string& name, const std::string& label,
                       const Rect& rect, std::function<void()> onClick) {
  GameObject& o = Node(parent, name, rect);
  o.AddComponent<engine::Image>().color = kButton;
  auto& button = o.AddComponent<engine::Button>();
  auto& text = Stretched(o, "Text").AddComponent<engine::Text>();
  text.text = label;
  text.fontSize = static_cast<int>(rect.size.y * 0.45f);
  text.color = kTextColor;
  text.raycastTarget = false;
  if (onClick) button.onClick.AddListener(std::move(onClick));
  return button;
}

engine::Toggle& Toggle(GameObject& parent, const std::string& name, const std::string& label,
                       const Rect& rect, engine::ToggleGroup* group) {
  GameObject& o = Node(parent, name, rect);
  o.AddComponent<engine::Image>().color = kButton;
  auto& toggle = o.AddComponent<engine::Toggle>();
  if (group) toggle.SetGroup(group);
  // The mark is a bar along the bottom edge, so it never covers the label.
  GameObject& check = Node(o, "Checkmark", {{0.5f, 0}, {0, 4}, {rect.size.x - 12, 4}});
  check.AddComponent<engine::Image>().color = kAccent;
  if (!label.empty()) {
    auto& text = Stretched(o, "Text").AddComponent<engine::Text>();
    text.text = label;
    text.fontSize = static_cast<int>(rect.size.y * 0.45f);
    text.color = kTextColor;
    text.raycastTarget = false;
  }
  return toggle;
}

engine::Slider& Slider(GameObject& parent, const std::string& name, const Rect& rect, float min,
                       float max, float value, bool wholeNumbers) {
  GameObject& o = Node(parent, name, rect);
  o.AddComponent<engine::Image>().color = kButton;
  auto& slider = o.AddComponent<engine::Slider>();
  slider.minValue = min;
  slider.maxValue = max;
  slider.wholeNumbers = wholeNumbers;
  slider.SetValueWithoutNotify(value);
  return slider;
}

engine::Dropdown& Dropdown(GameObject& parent, const std::string& name, const Rect& rect,
                           std::vector<std::string> options) {
  GameObject& o = Node(parent, name, rect);
  o.AddComponent<engine::Image>().color = kButton;
  auto& dropdown = o.AddComponent<engine::Dropdown>();
  dropdown.options = std::move(options);
  auto& caption = Stretched(o, "Label").AddComponent<engine::Text>();
  caption.fontSize = static_cast<int>(rect.size.y * 0.45f);
  caption.color = kTextColor;
  caption.raycastTarget = false;
  dropdown.captionText = &caption;
  dropdown.RefreshShownValue();
  return dropdown;
}

engine::InputField& InputField(GameObject& parent, const std::string& name, const Rect& rect,
                               const std::string& placeholder, int characterLimit) {
  GameObject& o = Node(parent, name, rect);
  o.AddComponent<engine::Image>().color = {0.95f, 0.95f, 0.95f, 1};
  auto& field = o.AddComponent<engine::InputField>();
  field.characterLimit = characterLimit;
  auto& hint = Stretched(o, "Placeholder").AddComponent<engine::Text>();
  hint.text = placeholder;
  hint.fontSize = static_cast<int>(rect.size.y * 0.45f);
  hint.color = {0.4f, 0.4f, 0.4f, 1};
  hint.raycastTarget = false;
  auto& text = Stretched(o, "Text").AddComponent<engine::Text>();
  text.fontSize = hint.fontSize;
  text.color = {0.05f, 0.05f, 0.05f, 1};
  text.raycastTarget = false;
  field.textComponent = &text;
  field.placeholder = &hint;
  return field;
}

engine::ColorPicker& ColorPicker(GameObject& parent, const std::string& name, const Rect& rect) {
  return Node(parent, name, rect).AddComponent<engine::ColorPicker>();
}

engine::Image& Bar(GameObject& parent, const std::string& name, const Rect& rect, float fill,
                   engine::Color color) {
  auto& image = Panel(parent, name, rect, color);
  image.type = engine::Image::Type::Filled;
  image.fillMethod = engine::Image::FillMethod::Horizontal;
  image.set_fillAmount(fill);
  return image;
}

}  // namespace content::ui
