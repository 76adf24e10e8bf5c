#pragma once
// The parts of the controls the desktop draws itself (slider track and handle, the
// colour picker's square and hue strip, a drop-down's open list), shared by drawing
// and by the pointer so that what is seen is what is hit. Screen pixels, y up.
#include <vector>

#include "engine/ui/layout.h"

namespace desktop {

struct SliderGeometry {
  bool vertical = false;
  engine::UiRect track;  // where the value runs, min at the left (or bottom)
  float handleSize = 0;
};
SliderGeometry SliderParts(const engine::UiRect& rect);
// 0..1 along the track for a pointer position.
float SliderFraction(const SliderGeometry& g, glm::vec2 p);

struct ColorPickerGeometry {
  engine::UiRect square;  // saturation left to right, value bottom to top
  engine::UiRect hue;     // hue 0 at the bottom to 1 at the top
};
ColorPickerGeometry ColorPickerParts(const engine::UiRect& rect);

// The rows of an open drop-down list: below the control, or above it when the screen
// has no room below.
std::vector<engine::UiRect> DropdownRows(const engine::UiRect& rect, int count, glm::vec2 screen);

}  // namespace desktop
