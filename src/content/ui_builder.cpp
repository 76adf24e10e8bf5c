/*
 * Builds the interface's controls from code, each as a child object with a rectangle and the
 * components that draw and drive it. Node makes a child of fixed size and Stretched one that
 * follows its parent; the other builders start from these two. Text sizes are derived from the
 * control's height, so a control's look follows from the Rect it is given. The builders return the
 * new object or its main component, which callers can adjust further.
 */
#include "content/ui_builder.h"

#include <algorithm>

namespace content::ui {

using engine::Entity;

// Turns the given object itself into the canvas, where Node and Stretched add a child.
Entity& Canvas(Entity& root) {
  root.Add<engine::RectTransform>().Stretch();
  // The screens are laid out at 1280 x 720: on any other shape all of that area shows.
  root.Add<engine::Canvas>().scaleMode = engine::Canvas::ScaleMode::Expand;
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
  // Text takes no pointer hits, so it can't block a control that lies beneath it.
  label.raycastTarget = false;
  return label;
}

engine::Text& ControlLabel(Entity& control, const std::string& label, const Rect& rect) {
  // Clear of the control's edges; a label too long for them wraps and shrinks.
  auto& text = Stretched(control, "Text").Add<engine::Text>();
  // At most 6% of the width on each side, so narrow controls keep room for their text: a control
  // 100 wide gets 6, or kLabelMargin if that is smaller. The text stretches with its parent, so
  // the negative size delta is what it loses from the full width, here 12.
  const float margin = std::min(kLabelMargin, rect.size.x * 0.06f);
  text.entity().Get<engine::RectTransform>()->sizeDelta = {-2 * margin, 0};
  text.text = label;
  // Truncated to a whole size: a control 50 high gives 22. This is the starting size that best fit
  // works from.
  text.fontSize = static_cast<int>(rect.size.y * 0.45f);
  text.bestFit = true;
  text.color = kTextColor;
  text.raycastTarget = false;
  return text;
}

engine::Button& Button(Entity& parent, const std::string& name, const std::string& label,
                       const Rect& rect, std::function<void()> onClick) {
  Entity& o = Node(parent, name, rect);
  o.Add<engine::Image>().color = kButton;
  auto& button = o.Add<engine::Button>();
  ControlLabel(o, label, rect);
  // An empty function is not registered, since calling one would throw.
  if (onClick) button.onClick.AddListener(std::move(onClick));
  return button;
}

engine::Toggle& Toggle(Entity& parent, const std::string& name, const std::string& label,
                       const Rect& rect, engine::ToggleGroup* group) {
  Entity& o = Node(parent, name, rect);
  o.Add<engine::Image>().color = kButton;
  auto& toggle = o.Add<engine::Toggle>();
  // Without a group the toggle stands alone; with one it joins the toggles that share the group.
  if (group) toggle.SetGroup(group);
  // The mark is a bar along the bottom edge, so it never covers the label.
  Entity& check = Node(o, "Checkmark", {{0.5f, 0}, {0, 4}, {rect.size.x - 12, 4}});
  // The bar is 12 narrower than the control, which leaves 6 free at each end.
  check.Add<engine::Image>().color = kAccent;
  if (!label.empty()) ControlLabel(o, label, rect);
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
  // Set after the range and the whole-number rule, so that these are in place when the value
  // arrives, and without notifying, so building a slider doesn't look like a change by the player.
  slider.SetValueWithoutNotify(value);
  return slider;
}

engine::Dropdown& Dropdown(Entity& parent, const std::string& name, const Rect& rect,
                           std::vector<std::string> options) {
  Entity& o = Node(parent, name, rect);
  o.Add<engine::Image>().color = kButton;
  auto& dropdown = o.Add<engine::Dropdown>();
  dropdown.options = std::move(options);
  // Clear of the arrow drawn at the right end, a square of the control's height.
  auto& caption = Stretched(o, "Label").Add<engine::Text>();
  auto* captionRect = caption.entity().Get<engine::RectTransform>();
  // The width loses the arrow's square and the margin, and the shift below moves the caption left
  // to match. For a control of 200 by 40 with a margin of 8, the caption is 152 wide and shifted
  // by -16, so it spans 8 to 160 and leaves the last 40 to the arrow.
  captionRect->sizeDelta = {-rect.size.y - kLabelMargin, 0};
  captionRect->anchoredPosition = {(kLabelMargin - rect.size.y) / 2, 0};
  caption.fontSize = static_cast<int>(rect.size.y * 0.45f);
  caption.bestFit = true;
  caption.color = kTextColor;
  caption.raycastTarget = false;
  dropdown.captionText = &caption;
  // Needs both the options and the caption in place; it makes the caption show the current choice
  // from the start.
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
  hint.bestFit = true;
  hint.color = {0.4f, 0.4f, 0.4f, 1};
  hint.raycastTarget = false;
  // One line; typed past the field's width, its end shows, where the caret is.
  auto& text = Stretched(o, "Text").Add<engine::Text>();
  // The same size as the hint, so the text doesn't jump when typing replaces it. Best fit is left
  // unset here, unlike for the hint.
  text.fontSize = hint.fontSize;
  text.wrap = false;
  text.showEnd = true;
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
  // The fill is a share of the width: 0.25 shows a quarter of the bar.
  image.set_fillAmount(fill);
  return image;
}

}  // namespace content::ui
