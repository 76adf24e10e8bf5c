#pragma once
// The lights of a frame as the surfaces see them. A lamp (a point or spot light) lights
// nothing beyond its range, so a surface out of its reach leaves it out of its shader
// (Mesa's software rasteriser pays for every light on every pixel), and a surface far
// bigger than its reach (a city chunk's road under a car's brake lights) is shaded with
// it only on the pixels it can reach. Directional lights reach everything.
#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace desktop {

constexpr int kMaxLitLights = 8;

enum class LitLightKind : std::uint8_t { Directional = 0, Point = 1, Spot = 2 };

// Pixels of a viewport, from the lower left corner.
struct ScreenRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
};

// The pixels a convex volume can cover (its eight corners in the world, corners i and
// i ^ 1, i ^ 2, i ^ 4 joined by its edges): the outline of its part beyond the near
// plane, with a pixel of margin; empty when all of it is behind.
ScreenRect OutlineOnScreen(const glm::vec3 (&corners)[8], const glm::mat4& viewProj,
                           const glm::ivec2& viewport);

// Part of the screen and the lamps (a mask over the frame's lights) that can light it.
struct LampRect {
  ScreenRect rect;
  std::uint32_t lamps = 0;
};

struct FrameLights {
  int count = 0;
  std::array<LitLightKind, kMaxLitLights> kinds{};
  std::array<glm::vec4, kMaxLitLights> pos{};  // position, range
  std::uint32_t everywhere = 0;                // the directional ones

  // The lights whose reach meets the box.
  std::uint32_t Reaching(const glm::vec3& mn, const glm::vec3& mx) const;
  // The mask with lights it does not need added, up to 1, 2, 4 or all of each kind, so
  // that surfaces near different numbers of lamps share shader programs: a light out of
  // a pixel's reach adds nothing to it.
  std::uint32_t Widened(std::uint32_t lights) const;
  // Where on screen each of the masked lamps can light the box, outlines that overlap
  // joined with their lamps, so no pixel is in two; returns how many are written.
  int LampRects(std::uint32_t lamps, const glm::vec3& mn, const glm::vec3& mx,
                const glm::mat4& viewProj, const glm::ivec2& viewport,
                LampRect (&out)[kMaxLitLights]) const;
};

}  // namespace desktop
