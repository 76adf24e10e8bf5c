#pragma once
// Builders for the widgets the scenes are made of: each makes a named child object with
// a RectTransform and the widget, so that every control has a readable path.
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/object.h"
#include "engine/ui/color_picker.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace content::ui {

// Colours of the game's UI.
inline constexpr engine::Color kPanel{0.08f, 0.09f, 0.12f, 0.92f};
inline constexpr engine::Color kAccent{0.96f, 0.62f, 0.08f, 1};
inline constexpr engine::Color kButton{0.18f, 0.2f, 0.26f, 1};
inline constexpr engine::Color kTextColor{0.95f, 0.95f, 0.97f, 1};
inline constexpr engine::Color kWarning{1, 0.3f, 0.25f, 1};  // what cannot be done
// Canvas units between a control's label and its left and right edges (less on the
// narrowest controls).
inline constexpr float kLabelMargin = 8;

// A rectangle anchored at `anchor` of its parent (0..1), at `position` from it, of `size`.
struct Rect {
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 position{0.0f};
  glm::vec2 size{100.0f, 40.0f};
};

engine::Entity& Canvas(engine::Entity& root);
engine::Entity& Node(engine::Entity& parent, const std::string& name, const Rect& rect);
engine::Entity& Stretched(engine::Entity& parent, const std::string& name);
engine::Image& Panel(engine::Entity& parent, const std::string& name, const Rect& rect,
                     engine::Color color = kPanel);
engine::Image& FullScreenPanel(engine::Entity& parent, const std::string& name,
                               engine::Color color = kPanel);
engine::Text& Label(engine::Entity& parent, const std::string& name, const std::string& text,
                    const Rect& rect, int fontSize = 24,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter);
// The child "Text" of a control showing `label`, sized for a control of `rect`: clear of
// its edges, shrinking to fit.
engine::Text& ControlLabel(engine::Entity& control, const std::string& label, const Rect& rect);
// A button with a child "Text" showing `label`.
engine::Button& Button(engine::Entity& parent, const std::string& name, const std::string& label,
                       const Rect& rect, std::function<void()> onClick = {});
engine::Toggle& Toggle(engine::Entity& parent, const std::string& name, const std::string& label,
                       const Rect& rect, engine::ToggleGroup* group = nullptr);
engine::Slider& Slider(engine::Entity& parent, const std::string& name, const Rect& rect,
                       float min = 0, float max = 1, float value = 0, bool wholeNumbers = false);
engine::Dropdown& Dropdown(engine::Entity& parent, const std::string& name, const Rect& rect,
                           std::vector<std::string> options);
engine::InputField& InputField(engine::Entity& parent, const std::string& name, const Rect& rect,
                               const std::string& placeholder = {}, int characterLimit = 0);
engine::ColorPicker& ColorPicker(engine::Entity& parent, const std::string& name, const Rect& rect);
// A horizontal bar image filled from the left, `fill` 0..1.
engine::Image& Bar(engine::Entity& parent, const std::string& name, const Rect& rect, float fill,
                   engine::Color color = kAccent);

}  // namespace content::ui
