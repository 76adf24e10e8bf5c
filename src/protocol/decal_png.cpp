/*
 * Checks a decal's size, PNG signature and IHDR dimensions by reading only its first 24 bytes,
 * stopping at the first failed test and reporting it through `why`.
 */
#include "protocol/decal_png.h"

#include <cstring>

#include "protocol/limits.h"

namespace protocol {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, chunk length, "IHDR", width, height.
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 4 + 4;

// PNG stores integers with the highest byte first: 00 00 08 00 reads as 2048.
std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

bool Refuse(std::string* why, const char* text) {
  if (why) *why = text;
  return false;
}

}  // namespace

bool CheckDecalPng(std::span<const std::uint8_t> png, std::string* why) {
  if (png.size() > kMaxDecalPngBytes) return Refuse(why, "decal is larger than 4 MiB");
  // The length test must come first: it keeps every fixed offset read below inside the span.
  if (png.size() < kHeaderBytes || std::memcmp(png.data(), kSignature, 8) != 0)
    return Refuse(why, "decal is not a PNG image");
  // An IHDR chunk always has 13 bytes of data.
  if (BigEndian32(png.data() + 8) != 13 || std::memcmp(png.data() + 12, "IHDR", 4) != 0)
    return Refuse(why, "decal has no PNG header");
  const std::uint32_t width = BigEndian32(png.data() + 16);
  const std::uint32_t height = BigEndian32(png.data() + 20);
  if (width == 0 || height == 0 || width > kMaxDecalSidePixels || height > kMaxDecalSidePixels)
    return Refuse(why, "decal is larger than 2048x2048");
  return true;
}

}  // namespace protocol
