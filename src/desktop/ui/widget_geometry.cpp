/*
 * Computes control parts from a rectangle alone, keeping no state. SliderFraction expects the
 * geometry SliderParts made for the same rectangle, since it measures along that inset track.
 */
#include "desktop/ui/widget_geometry.h"

#include <algorithm>

namespace desktop {

SliderGeometry SliderParts(const engine::UiRect& rect) {
  SliderGeometry g;
  const glm::vec2 s = rect.size();
  // A square control counts as horizontal; vertical needs a height over 1.5 times the width.
  g.vertical = s.y > s.x * 1.5f;
  const float thickness = g.vertical ? s.x : s.y;
  g.handleSize = thickness * 1.1f;
  // Half a handle is cut from each end so the handle stays inside at 0 and 1: a 200 by 20 slider
  // has a 22 pixel handle and a track from 11 to 189.
  const float inset = g.handleSize * 0.5f;
  g.track = rect;
  if (g.vertical) {
    g.track.min.y += inset;
    g.track.max.y -= inset;
  } else {
    g.track.min.x += inset;
    g.track.max.x -= inset;
  }
  // A control shorter than its handle would turn the track inside out; it collapses to the centre,
  // and SliderFraction answers 0.
  if (g.track.max.x < g.track.min.x) g.track.min.x = g.track.max.x = rect.center().x;
  if (g.track.max.y < g.track.min.y) g.track.min.y = g.track.max.y = rect.center().y;
  return g;
}

float SliderFraction(const SliderGeometry& g, glm::vec2 p) {
  const float len = g.vertical ? g.track.size().y : g.track.size().x;
  if (len <= 0) return 0;
  const float at = g.vertical ? p.y - g.track.min.y : p.x - g.track.min.x;
  return std::clamp(at / len, 0.0f, 1.0f);
}

ColorPickerGeometry ColorPickerParts(const engine::UiRect& rect) {
  ColorPickerGeometry g;
  const glm::vec2 s = rect.size();
  const float strip = std::max(12.0f, s.x * 0.12f);
  const float gap = std::max(4.0f, s.x * 0.04f);
  g.hue = {{rect.max.x - strip, rect.min.y}, rect.max};
  g.square = {rect.min, {std::max(rect.min.x, rect.max.x - strip - gap), rect.max.y}};
  return g;
}

std::vector<engine::UiRect> DropdownRows(const engine::UiRect& rect, int count, glm::vec2 screen) {
  std::vector<engine::UiRect> rows;
  const float h = rect.size().y;
  // Below also wins when neither side has room.
  const bool below = rect.min.y - h * count >= 0 || rect.max.y + h * count > screen.y;
  for (int i = 0; i < count; ++i) {
    engine::UiRect r;
    if (below) {
      r.max = {rect.max.x, rect.min.y - h * i};
      r.min = {rect.min.x, r.max.y - h};
    } else {
      // Counted down so that row 0 is still the topmost.
      r.min = {rect.min.x, rect.max.y + h * (count - 1 - i)};
      r.max = {rect.max.x, r.min.y + h};
    }
    rows.push_back(r);
  }
  return rows;
}

}  // namespace desktop
