/*
 * Picks a decoder from the leading bytes of a photo and hands back either RGBA8 pixels or the
 * reason for refusal. PNG goes on to DecodePng; JPEG is measured from its header, decoded by stb
 * and copied bottom row first. Both paths fill a DecodedPng, whose non-empty error marks failure.
 */
#include "platform/painting/photo_codec.h"

#include <fmt/format.h>
#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

namespace platform::painting {
namespace {

// The size test comes first, so empty or short input is false before std::equal could read past
// its end.
bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> magic) {
  return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

DecodedPng Refused(std::string why) {
  DecodedPng out;
  out.error = std::move(why);
  return out;
}

DecodedPng DecodeJpeg(std::span<const std::uint8_t> bytes, int max_side) {
  // stb takes the length as an int; a larger size would not survive the cast below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX))
    return Refused("the JPEG file is too large");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  // The header alone: stb would otherwise allocate whatever the frame header claims.
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(data, length, &width, &height, &channels))
    return Refused(fmt::format("not a readable JPEG file ({})", stbi_failure_reason()));
  if (width < 1 || height < 1 || width > max_side || height > max_side)
    return Refused(fmt::format("the JPEG image is {} x {}; at most {} x {} is read", width, height,
                               max_side, max_side));
  // Asking for 4 channels gives RGBA whatever the file stores; `channels` still receives the
  // file's own count.
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
      stbi_load_from_memory(data, length, &width, &height, &channels, 4), stbi_image_free);
  if (!pixels) return Refused(fmt::format("the JPEG file is damaged ({})", stbi_failure_reason()));
  DecodedPng out;
  out.width = width;
  out.height = height;
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  out.pixels.resize(row * static_cast<std::size_t>(height));
  // JPEG keeps row 0 at the top, our textures at the bottom.
  for (int y = 0; y < height; ++y)
    std::memcpy(out.pixels.data() + row * static_cast<std::size_t>(height - 1 - y),
                pixels.get() + row * static_cast<std::size_t>(y), row);
  // stb's buffer and the flipped copy are alive together: 100 x 50 is 20,000 bytes each, so
  // 40,000.
  out.peak_bytes = 2 * out.pixels.size();
  return out;
}

}  // namespace

DecodedPng DecodePhoto(std::span<const std::uint8_t> bytes, int max_side) {
  // Four bytes only choose the branch; DecodePng compares the full eight-byte signature itself.
  if (StartsWith(bytes, {0x89, 'P', 'N', 'G'})) return DecodePng(bytes, max_side);
  // Every JPEG starts with the start-of-image marker and another marker; stb's other
  // formats (GIF, BMP, TGA, ...) are never tried.
  if (StartsWith(bytes, {0xFF, 0xD8, 0xFF})) return DecodeJpeg(bytes, max_side);
  return Refused("the photo is neither PNG nor JPEG");
}

}  // namespace platform::painting
