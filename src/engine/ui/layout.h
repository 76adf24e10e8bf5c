#pragma once
// Where widgets are on the screen. A canvas is laid out at its reference resolution
// and scaled to the screen; each RectTransform then places its rectangle inside its
// parent's. Screen positions are pixels with the origin at the bottom-left corner,
// y up (the convention of Input::mousePosition).
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

namespace engine {

class Entity;
class RectTransform;

struct UiRect {
  glm::vec2 min{0.0f}, max{0.0f};
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
  }
};

// Canvas units to pixels: blends matching the width (0) and the height (1) of the
// reference resolution, in log space so that 0.5 favours neither.
float CanvasScaleFactor(glm::vec2 screen, glm::vec2 reference, float matchWidthOrHeight = 0.5f);
// The scale at which the whole reference area fits the screen.
float ExpandScaleFactor(glm::vec2 screen, glm::vec2 reference);

// The rectangle of `rect` inside `parent` (both in the same units).
UiRect LayoutRect(const UiRect& parent, const RectTransform& rect);

// One object of a canvas, laid out.
struct UiNode {
  Entity* object = nullptr;
  UiRect rect;                 // screen pixels
  float scale = 1;             // canvas units to pixels
  float alpha = 1;             // product of the CanvasGroup alphas on it and above it
  bool interactable = true;    // no CanvasGroup on it or above it turns interaction off
  bool blocksRaycasts = true;  // no CanvasGroup on it or above it lets clicks through
  int depth = 0;               // 0 for the canvas object itself
};

// Every object active in the hierarchy under every active canvas of the loaded scenes,
// in drawing order: canvases by sortingOrder (then scene order), each in hierarchy
// order, parents before children, later siblings after (on top of) earlier ones.
// Objects without a RectTransform take their parent's rectangle.
std::vector<UiNode> LayoutCanvases(glm::vec2 screen);

// The screen rectangle of one object under a canvas, or nothing when it is not under
// one. Inactive objects are laid out as if they were active.
std::optional<UiRect> ScreenRectOf(const Entity& object, glm::vec2 screen);

}  // namespace engine
