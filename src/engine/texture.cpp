/*
 * Stores and edits RGBA8 pixels in one flat byte array. Reads outside the image take the nearest
 * edge pixel, while writes outside are ignored. Writes go through mutable_pixels, so they raise
 * the version.
 */
#include "engine/texture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {
std::uint8_t ToByte(float v) {
  // Rounds to nearest: 0.5 gives 127.5, stored as 128.
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

// Sizes below 1 become 1, so there is at least one pixel for GetPixel to clamp to and Fill to copy
// from.
Texture2D::Texture2D(int width, int height, std::string name)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      name_(std::move(name)),
      pixels_(static_cast<std::size_t>(width_) * height_ * 4, 0) {}

Color Texture2D::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const auto* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
  // Checked first, so an ignored write leaves the version alone.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  auto* p = &mutable_pixels()[(static_cast<std::size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

void Texture2D::Fill(const Color& c) {
  auto& px = mutable_pixels();
  const std::uint8_t v[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  // Whole blocks copied from the filled front, doubling: maps repainted every few frames
  // fill their texture first.
  std::memcpy(px.data(), v, 4);
  // For 12 bytes: 4 are copied to offset 4, then min(8, 4) = 4 to offset 8.
  for (std::size_t done = 4; done < px.size(); done *= 2)
    std::memcpy(px.data() + done, px.data(), std::min(done, px.size() - done));
}

void Texture2D::Resize(int width, int height) {
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  mutable_pixels().assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
}

}  // namespace engine
