/*
 * Decides which of a frame's lights matter to a surface and on which pixels. Reaching tests a
 * world box against the lamps' ranges and gives a bit mask, Widened pads such a mask so that fewer
 * different light counts occur, and LampRects projects the masked lamps' boxes through
 * OutlineOnScreen and merges them into separate rectangles. In these masks bit i stands for entry
 * i of pos and kinds.
 */
#include "desktop/render/frame_lights.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

namespace desktop {
namespace {

// The comparisons are strict, so rectangles that only share an edge do not meet: x 0 with width 10
// and x 10 have no pixel in common.
bool Meet(const ScreenRect& a, const ScreenRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

ScreenRect Union(const ScreenRect& a, const ScreenRect& b) {
  const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
  return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

// The falloff of the lit shader reaches zero at the range (lit_shader.cpp).
float Reach(const glm::vec4& pos) { return std::max(pos.w, 1e-3f); }

}  // namespace

ScreenRect OutlineOnScreen(const glm::vec3 (&corners)[8], const glm::mat4& viewProj,
                           const glm::ivec2& viewport) {
  glm::vec4 clip[8];
  for (int i = 0; i < 8; ++i) clip[i] = viewProj * glm::vec4(corners[i], 1.0f);
  // Beyond the near plane where z + w >= 0; an edge crossing it is cut where it does.
  auto beyond = [](const glm::vec4& c) { return c.z + c.w; };
  glm::vec2 mn(1e30f), mx(-1e30f);
  bool any = false;
  auto add = [&](const glm::vec4& c) {
    // The floor on w keeps the division finite when w is zero or negative.
    const glm::vec2 ndc = glm::vec2(c) / std::max(c.w, 1e-6f);
    mn = glm::min(mn, ndc);
    mx = glm::max(mx, ndc);
    any = true;
  };
  for (int i = 0; i < 8; ++i) {
    const float di = beyond(clip[i]);
    if (di >= 0) add(clip[i]);
    for (int bit = 1; bit < 8; bit <<= 1) {
      const int j = i ^ bit;
      const float dj = beyond(clip[j]);
      // Each edge is found from both its ends, so the visit from the higher corner is skipped.
      // Past this test the signs differ, so di - dj below cannot be zero: di = 3 and dj = -1 cut
      // the edge at 3/4 of its length, where z + w is 0.
      if (j < i || (di >= 0) == (dj >= 0)) continue;
      add(glm::mix(clip[i], clip[j], di / (di - dj)));
    }
  }
  if (!any) return {};
  // A pixel of margin each side for the rasteriser's rounding.
  const float x0 = std::floor((mn.x * 0.5f + 0.5f) * viewport.x) - 1;
  const float y0 = std::floor((mn.y * 0.5f + 0.5f) * viewport.y) - 1;
  const float x1 = std::ceil((mx.x * 0.5f + 0.5f) * viewport.x) + 1;
  const float y1 = std::ceil((mx.y * 0.5f + 0.5f) * viewport.y) + 1;
  ScreenRect r;
  // Both ends are clamped before the width is taken, so an outline wholly off screen comes out
  // empty: in a view 800 wide, x0 = 850 gives x = 800 and w = 0.
  r.x = static_cast<int>(std::clamp(x0, 0.0f, static_cast<float>(viewport.x)));
  r.y = static_cast<int>(std::clamp(y0, 0.0f, static_cast<float>(viewport.y)));
  r.w = static_cast<int>(std::clamp(x1, 0.0f, static_cast<float>(viewport.x))) - r.x;
  r.h = static_cast<int>(std::clamp(y1, 0.0f, static_cast<float>(viewport.y))) - r.y;
  return r;
}

std::uint32_t FrameLights::Reaching(const glm::vec3& mn, const glm::vec3& mx) const {
  std::uint32_t mask = everywhere;
  for (int i = 0; i < count; ++i) {
    if ((everywhere >> i) & 1) continue;
    const glm::vec3 centre(pos[i]);
    const float range = Reach(pos[i]);
    // The vector from the box's nearest point to the lamp, zero when the lamp is inside the box.
    const glm::vec3 gap = centre - glm::clamp(centre, mn, mx);
    if (glm::dot(gap, gap) <= range * range) mask |= 1u << i;
  }
  return mask;
}

std::uint32_t FrameLights::Widened(std::uint32_t lights) const {
  for (LitLightKind kind : {LitLightKind::Point, LitLightKind::Spot}) {
    int total = 0, taken = 0;
    for (int i = 0; i < count; ++i)
      if (kinds[i] == kind) {
        ++total;
        taken += (lights >> i) & 1;
      }
    // With six lamps of a kind, 3 taken become 4 and 5 become 6; with only three, 3 stay 3. The
    // gaps are filled from the lowest index.
    const int want = std::min(taken == 0   ? 0
                              : taken == 1 ? 1
                              : taken == 2 ? 2
                              : taken <= 4 ? 4
                                           : total,
                              total);
    for (int i = 0; i < count && taken < want; ++i)
      if (kinds[i] == kind && !((lights >> i) & 1)) {
        lights |= 1u << i;
        ++taken;
      }
  }
  return lights;
}

int FrameLights::LampRects(std::uint32_t lamps, const glm::vec3& mn, const glm::vec3& mx,
                           const glm::mat4& viewProj, const glm::ivec2& viewport,
                           LampRect (&out)[kMaxLitLights]) const {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    if (!((lamps >> i) & 1) || ((everywhere >> i) & 1)) continue;
    // The lamp's reach as a box, cut to the surface's bounds (a flat road makes it flat).
    const glm::vec3 centre(pos[i]), reach(Reach(pos[i]));
    const glm::vec3 lo = glm::max(centre - reach, mn), hi = glm::min(centre + reach, mx);
    if (glm::any(glm::greaterThan(lo, hi))) continue;
    glm::vec3 corners[8];
    for (int c = 0; c < 8; ++c)
      corners[c] = glm::vec3(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z);
    LampRect next{OutlineOnScreen(corners, viewProj, viewport), 1u << i};
    if (next.rect.empty()) continue;
    // A join can grow into an outline joined before: look again from the start.
    for (int k = 0; k < n;) {
      if (!Meet(out[k].rect, next.rect)) {
        ++k;
        continue;
      }
      next.rect = Union(out[k].rect, next.rect);
      next.lamps |= out[k].lamps;
      // The last entry fills the hole. Each join shortens the list, so the restarts come to an
      // end.
      out[k] = out[--n];
      k = 0;
    }
    out[n++] = next;
  }
  return n;
}

}  // namespace desktop
