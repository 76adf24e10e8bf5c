#pragma once
// Layout of a widget inside its parent's rectangle, in canvas units (the canvas has a
// reference resolution, scaled to the window). Anchors are fractions of the parent.
#include <glm/vec2.hpp>

#include "engine/object.h"

namespace engine {

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  // Fills the parent (anchors 0..1, no size delta).
  RectTransform& Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
    return *this;
  }
  RectTransform& Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    return *this;
  }
};

// A screen-space UI root. The layout scales from the reference resolution: by a blend of
// the width's and the height's scale, or expanded, so that the whole reference area
// shows on a screen of any shape (the canvas grows in the direction the screen is longer).
class Canvas : public Component {
 public:
  static constexpr ComponentKind kKind = ComponentKind::Canvas;
  enum class ScaleMode { MatchWidthOrHeight, Expand };
  glm::vec2 referenceResolution{1280.0f, 720.0f};
  ScaleMode scaleMode = ScaleMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.5f;  // 0 the width, 1 the height
  int sortingOrder = 0;
};

// Fades and locks a whole subtree of widgets.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace engine
