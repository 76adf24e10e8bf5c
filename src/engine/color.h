/*
 * A plain colour value with named constants and conversions to glm vectors, cheap to copy and
 * usable in constant expressions.
 */
#pragma once
// Colours are four floats, red, green, blue and alpha, normally 0..1.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  // A default colour is opaque black, unlike clear(), whose alpha is 0.
  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1)
      : r(red), g(green), b(blue), a(alpha) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

  glm::vec4 vec4() const { return {r, g, b, a}; }
  glm::vec3 rgb() const { return {r, g, b}; }
  // Compares the floats exactly, so a blended colour may differ from a constant it looks like.
  friend bool operator==(const Color&, const Color&) = default;
};

Color Lerp(const Color& a, const Color& b, float t);

}  // namespace engine
