// Profile photos come back from the cloud as whatever bytes were stored there: the decoder
// either gives an image of at most 2048 x 2048 with its pixels, or refuses it, never
// crashes, and never allocates for a size the header claims beyond that.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/painting/photo_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace platform::painting;
  const DecodedPng photo = DecodePhoto(std::span<const std::uint8_t>(data, size));
  if (!photo.ok()) {
    if (!photo.pixels.empty() || photo.error.empty()) std::abort();
    return 0;
  }
  if (photo.width < 1 || photo.height < 1 || photo.width > kMaxPhotoSide ||
      photo.height > kMaxPhotoSide)
    std::abort();
  if (photo.pixels.size() != std::size_t{4} * photo.width * photo.height) std::abort();
  return 0;
}
