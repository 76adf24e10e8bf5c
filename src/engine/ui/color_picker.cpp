/*
 * Converts colours between RGB and HSV and keeps the picker's state in both forms. A colour that
 * was set is returned exactly as given until SetHSV drops it; from then on color() is computed
 * from the HSV values. The notifying setters compare color() before and after, so listeners run
 * only on a real change.
 */
#include "engine/ui/color_picker.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color HSVToRGB(float h, float s, float v, float a) {
  // Hue wraps, so 1 gives the same red as 0. With h 0.5 and s = v = 1, hp is 3 and x is 1, and
  // case 3 yields cyan.
  h = h - std::floor(h);
  const float c = v * s;
  const float hp = h * 6.0f;
  const float x = c * (1 - std::abs(std::fmod(hp, 2.0f) - 1));
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hp) % 6) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  const float m = v - c;
  return {r + m, g + m, b + m, a};
}

void RGBToHSV(const Color& c, float& h, float& s, float& v) {
  const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  const float d = mx - mn;
  v = mx;
  s = mx > 0 ? d / mx : 0;
  if (d <= 0) {
    h = 0;
    return;
  }
  // Adding 6 before the fmod keeps the hue from going negative: (1, 0, 0.5) gives 5.5 / 6, about
  // 0.92.
  if (mx == c.r)
    h = std::fmod((c.g - c.b) / d + 6.0f, 6.0f) / 6.0f;
  else if (mx == c.g)
    h = ((c.b - c.r) / d + 2.0f) / 6.0f;
  else
    h = ((c.r - c.g) / d + 4.0f) / 6.0f;
}

Color ColorPicker::color() const { return exactValid_ ? exact_ : HSVToRGB(h_, s_, v_, a_); }

void ColorPicker::SetColorWithoutNotify(const Color& c) {
  float h, s, v;
  RGBToHSV(c, h, s, v);
  // Keep the hue of a grey, so the picker does not jump back to red.
  if (s > 0 && v > 0) h_ = h;
  // Black carries no saturation, so the old one stays, as the hue does.
  if (v > 0) s_ = s;
  v_ = v;
  a_ = c.a;
  exact_ = c;
  exactValid_ = true;
}

void ColorPicker::set_color(const Color& c) {
  const Color before = color();
  SetColorWithoutNotify(c);
  if (!(before == color())) onValueChanged.Invoke(color());
}

void ColorPicker::SetHSV(float h, float s, float v) {
  const Color before = color();
  h_ = std::clamp(h, 0.0f, 1.0f);
  s_ = std::clamp(s, 0.0f, 1.0f);
  v_ = std::clamp(v, 0.0f, 1.0f);
  exactValid_ = false;
  if (!(before == color())) onValueChanged.Invoke(color());
}

}  // namespace engine
