#pragma once
// Profile photos as the cloud returns them: PNG or JPEG bytes to RGBA8 pixels, row 0 at
// the bottom as in Texture2D. The bytes are outside input: the size the header declares
// is checked before any pixel is decoded, so a small file claiming a huge image is
// refused without allocating it. Never throws on bad input.
#include <cstdint>
#include <span>

#include "platform/painting/png_codec.h"

namespace platform::painting {

// Larger photos are refused; the profile shows them at 100 x 100.
inline constexpr int kMaxPhotoSide = 2048;

// PNG through DecodePng (its budget and checks), JPEG (baseline or progressive) through
// stb; anything else is refused with a reason in `error`.
DecodedPng DecodePhoto(std::span<const std::uint8_t> bytes, int max_side = kMaxPhotoSide);

}  // namespace platform::painting
