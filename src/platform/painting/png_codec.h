#pragma once
// PNG bytes to and from RGBA8 pixels. Our textures keep row 0 at the bottom while PNG
// keeps it at the top, so both directions flip: an exported file looks upright in any
// viewer and a round trip gives back the same pixels.
//
// Decoding reads outside data (saves, other players), so its work is bounded by the
// image's own size: a file whose compressed data inflates past its declared pixels (a
// decompression bomb) is refused at the first byte beyond the last row, and the
// decoder's working memory has a fixed budget on top of the pixels themselves.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/texture.h"

namespace platform::painting {

// Larger images are refused before decoding: a few kilobytes of PNG can claim
// gigabytes of pixels.
inline constexpr int kMaxPngSide = 2048;

// The most the decoder may hold besides the pixels: its own state, the inflate window
// and a few rows (well under 100 KiB for the widest image). An image that would need
// more is refused.
inline constexpr std::size_t kPngDecoderBudgetBytes = std::size_t{1} << 20;

struct DecodedPng {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // RGBA8, row 0 at the bottom, as in Texture2D
  std::string error;                 // empty on success
  // The most heap bytes the decode held at once (decoder state and pixels), refused or
  // not: how much a file of these bytes can make the game allocate.
  std::size_t peak_bytes = 0;

  bool ok() const { return error.empty(); }
};

// Empty only if the encoder fails (it does not for valid textures).
std::vector<std::uint8_t> EncodePng(const engine::Texture2D& texture);
std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> rgba);

// Any colour type, bit depth and interlacing is converted to RGBA8; ancillary chunks
// are skipped uninterpreted. Only whole, well-formed files load: a bad checksum, missing or
// surplus image data, or a header over `max_side` is refused. Never throws on bad input.
DecodedPng DecodePng(std::span<const std::uint8_t> bytes, int max_side = kMaxPngSide);

}  // namespace platform::painting
