#include "platform/painting/png_codec.h"

#include <fmt/format.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace platform::painting {
namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Copies rows in the opposite order; the same operation serves both directions.
std::vector<std::uint8_t> FlipRows(const std::uint8_t* rgba, int width, int height) {
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> out(row * height);
  for (int y = 0; y < height; ++y)
    std::memcpy(out.data() + row * (height - 1 - y), rgba + row * y, row);
  return out;
}

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* p = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}

const char* FailureReason() {
  const char* reason = stbi_failure_reason();
  return reason ? reason : "unknown error";
}

}  // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const std::uint8_t> rgba) {
  std::vector<std::uint8_t> out;
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
    return out;
  const auto top_down = FlipRows(rgba.data(), width, height);
  out.reserve(top_down.size() / 4 + 1024);
  if (!stbi_write_png_to_func(AppendBytes, &out, width, height, 4, top_down.data(), width * 4))
    out.clear();
  return out;
}

std::vector<std::uint8_t> EncodePng(const engine::Texture2D& texture) {
  return EncodePng(texture.width(), texture.height(), texture.pixels());
}

DecodedPng DecodePng(std::span<const std::uint8_t> bytes, int max_side) {
  DecodedPng result;
  // stb_image would happily read JPEG, BMP, GIF and more; only PNG is a valid decal.
  if (bytes.size() < sizeof kPngSignature ||
      std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0) {
    result.error = "not a PNG image";
    return result;
  }
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    result.error = "PNG data too long";
    return result;
  }
  const int length = static_cast<int>(bytes.size());

  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
    result.error = fmt::format("unreadable PNG header ({})", FailureReason());
    return result;
  }
  if (width <= 0 || height <= 0 || width > max_side || height > max_side) {
    result.error = fmt::format("PNG is {} x {} pixels, larger than the {} x {} limit", width,
                               height, max_side, max_side);
    return result;
  }

  stbi_uc* decoded = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
  if (!decoded) {
    result.error = fmt::format("corrupt PNG ({})", FailureReason());
    return result;
  }
  result.width = width;
  result.height = height;
  result.pixels = FlipRows(decoded, width, height);
  stbi_image_free(decoded);
  return result;
}

}  // namespace platform::painting
