/*
 * Blends two colours channel by channel, alpha included, with t clamped to 0..1.
 */
#include "engine/color.h"

namespace engine {

Color Lerp(const Color& a, const Color& b, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

}  // namespace engine
