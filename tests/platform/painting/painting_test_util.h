#pragma once
// Helpers shared by the painting tests.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/texture.h"

namespace painting_test {

using Rgba8 = std::array<std::uint8_t, 4>;

inline Rgba8 PixelAt(const engine::Texture2D& tex, int x, int y) {
  const auto* p = &tex.pixels()[(static_cast<std::size_t>(y) * tex.width() + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

inline std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Rewrites the size in a PNG's IHDR chunk (which directly follows the signature) and
// fixes its CRC, so the header is valid but claims more pixels than the data holds.
inline std::vector<std::uint8_t> WithDeclaredSize(std::vector<std::uint8_t> png,
                                                  std::uint32_t width, std::uint32_t height) {
  const auto put = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
  };
  put(16, width);
  put(20, height);
  put(29, Crc32(&png[12], 17));  // chunk type + 13 data bytes
  return png;
}

}  // namespace painting_test
