#include "content/ui_builder.h"

namespace content::ui {

using engine::Entity;

Entity& Canvas(Entity& root) {
  root.Add<engine::RectTransform>().Stretch();
  root.Add<engine::Canvas>();
  return root;
}

Entity& Node(Entity& parent, const std::string& name, const Rect& rect) {
  Entity& o = parent.AddChild(name);
  o.Add<engine::RectTransform>().Place(rect.anchor, rect.position, rect.size);
  return o;
}

Entity& Stretched(Entity& parent, const std::string& name) {
  Entity& o = parent.AddChild(name);
  o.Add<engine::RectTransform>().Stretch();
  return o;
}

engine::Image& Panel(Entity& parent, const std::string& name, const Rect& rect,
                     engine::Color color) {
  auto& image = Node(parent, name, rect).Add<engine::Image>();
  image.color = color;
  return image;
}

engine::Image& FullScreenPanel(Entity& parent, const std::string& name, engine::Color color) {
  auto& image = Stretched(parent, name).Add<engine::Image>();
  image.color = color;
  return image;
}

engine::Text& Label(Entity& parent, const std::string& name, const std::string& text,
                    const Rect& rect, int fontSize, engine::TextAnchor align) {
  auto& label = Node(parent, name, rect).Add<engine::Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.alignment = align;
  label.color = kTextColor;
  label.raycastTarget = false;
  return label;
}

engine::Button& Button(Entity& parent, const std::string& name, const std::string& label,
                       const Rect& rect, std::function<void()> onClick) {
  Entity& o = Node(parent, name, rect);
  o.Add<engine::Image>().color = kButton;
  auto& button = o.Add<engine::Button>();
  auto& text = Stretched(o, "Text").Add<engine::Text>();
  text.text = label;
  text.fontSize = static_cast<int>(rect.size.y * 0.45f);
  text.color = kTextColor;
  text.raycastTarget = false;
  if (onClick) button.onClick.AddListener(std::move(onClick));
  return button;
}

engine::Toggle& Toggle(Entity& parent, const std::string& name, const std::string& label,
                       const Rect& rect, engine::ToggleGroup* group) {
  Entity& o = Node(parent, name, rect);
  o.Add<engine::Image>().color = kButton;
  auto& toggle = o.Add<engine::Toggle>();
  if (group) toggle.SetGroup(group);
  // The mark is a bar along the bottom edge, so it never covers the label.
  Entity& check = Node(o, "Checkmark", {{0.5f, 0}, {0, 4}, {rect.size.x - 12, 4}});
  check.Add<engine::Image>().color = kAccent;
  if (!label.empty()) {
    auto& text = Stretched(o, "Text").Add<engine::Text>();
    text.text = label;
    text.fontSize = static_cast<int>(rect.size.y * 0.45f);
    text.color = kTextColor;
    text.raycastTarget = false;
  }
  return toggle;
}

engine::Slider& Slider(Entity& parent, const std::string& name, const Rect& rect, float min,
                       float max, float value, bool wholeNumbers) {
  Entity& o = Node(parent, name, rect);
  o.Add<engine::Image>().color = kButton;
  auto& slider = o.Add<engine::Slider>();
  slider.minValue = min;
  slider.maxValue = max;
  slider.wholeNumbers = wholeNumbers;
  slider.SetValueWithoutNotify(value);
  return slider;
}

engine::Dropdown& Dropdown(Entity& parent, const std::string& name, const Rect& rect,
                           std::vector<std::string> options) {
  Entity& o = Node(parent, name, rect);
  o.Add<engine::Image>().color = kButton;
  auto& dropdown = o.Add<engine::Dropdown>();
  dropdown.options = std::move(options);
  auto& caption = Stretched(o, "Label").Add<engine::Text>();
  caption.fontSize = static_cast<int>(rect.size.y * 0.45f);
  caption.color = kTextColor;
  caption.raycastTarget = false;
  dropdown.captionText = &caption;
  dropdown.RefreshShownValue();
  return dropdown;
}

engine::InputField& InputField(Entity& parent, const std::string& name, const Rect& rect,
                               const std::string& placeholder, int characterLimit) {
  Entity& o = Node(parent, name, rect);
  o.Add<engine::Image>().color = {0.95f, 0.95f, 0.95f, 1};
  auto& field = o.Add<engine::InputField>();
  field.characterLimit = characterLimit;
  auto& hint = Stretched(o, "Placeholder").Add<engine::Text>();
  hint.text = placeholder;
  hint.fontSize = static_cast<int>(rect.size.y * 0.45f);
  hint.color = {0.4f, 0.4f, 0.4f, 1};
  hint.raycastTarget = false;
  auto& text = Stretched(o, "Text").Add<engine::Text>();
  text.fontSize = hint.fontSize;
  text.color = {0.05f, 0.05f, 0.05f, 1};
  text.raycastTarget = false;
  field.textComponent = &text;
  field.placeholder = &hint;
  return field;
}

engine::ColorPicker& ColorPicker(Entity& parent, const std::string& name, const Rect& rect) {
  return Node(parent, name, rect).Add<engine::ColorPicker>();
}

engine::Image& Bar(Entity& parent, const std::string& name, const Rect& rect, float fill,
                   engine::Color color) {
  auto& image = Panel(parent, name, rect, color);
  image.type = engine::Image::Type::Filled;
  image.fillMethod = engine::Image::FillMethod::Horizontal;
  image.set_fillAmount(fill);
  return image;
}

}  // namespace content::ui
