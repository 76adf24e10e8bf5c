#pragma once
// PNG bytes to and from RGBA8 pixels. Our textures keep row 0 at the bottom while PNG
// keeps it at the top, so both directions flip: an exported file looks upright in any
// viewer and a round trip gives back the same pixels.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/texture.h"

namespace platform::painting {

// Larger images are refused before decoding: a few kilobytes of PNG can claim
// gigabytes of pixels.
inline constexpr int kMaxPngSide = 2048;

struct DecodedPng {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // RGBA8, row 0 at the bottom, as in Texture2D
  std::string error;                 // empty on success

  bool ok() const { return error.empty(); }
};

// Empty only if the encoder fails (it does not for valid textures).
std::vector<std::uint8_t> EncodePng(const engine::Texture2D& texture);
std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> rgba);

// Any colour type and bit depth is converted to RGBA8. Never throws on bad input.
DecodedPng DecodePng(std::span<const std::uint8_t> bytes, int max_side = kMaxPngSide);

}  // namespace platform::painting
