/*
 * Checks that DecodePhoto turns JPEG and PNG bytes into RGBA pixels stored bottom row first, and
 * that input it can't show gives an error and no pixels. RedOverBlueJpeg encodes a real JPEG in
 * memory. WithFrameSize then rewrites only the size in its header, so the refusal test can claim
 * huge or empty images while the file stays tiny.
 */
#include "platform/painting/photo_codec.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::painting {
namespace {

// A JPEG whose top half is red and bottom half blue, as a camera writes it (top row first).
std::vector<std::uint8_t> RedOverBlueJpeg(int w, int h) {
  // Zero-filled, so green is never written and stays 0.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
      p[0] = y < h / 2 ? 250 : 0;
      p[2] = y < h / 2 ? 0 : 250;
    }
  std::vector<std::uint8_t> jpeg;
  stbi_write_jpg_to_func(
      [](void* out, void* data, int size) {
        auto* bytes = static_cast<std::uint8_t*>(data);
        static_cast<std::vector<std::uint8_t>*>(out)->insert(
            static_cast<std::vector<std::uint8_t>*>(out)->end(), bytes, bytes + size);
      },
      &jpeg, w, h, 3, rgb.data(), 95);
  return jpeg;
}

// The same file with the frame header claiming another size.
std::vector<std::uint8_t> WithFrameSize(std::vector<std::uint8_t> jpeg, int w, int h) {
  // Starts past the two-byte start-of-image marker. After FF C0 come two length bytes and one
  // precision byte, so the height sits at i + 5 and the width at i + 7, high byte first: 60000 is
  // stored as EA 60.
  for (std::size_t i = 2; i + 9 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = static_cast<std::uint8_t>(h >> 8);
      jpeg[i + 6] = static_cast<std::uint8_t>(h);
      jpeg[i + 7] = static_cast<std::uint8_t>(w >> 8);
      jpeg[i + 8] = static_cast<std::uint8_t>(w);
      return jpeg;
    }
  ADD_FAILURE() << "no baseline frame header";
  return jpeg;
}

TEST(PhotoCodec, JpegDecodesUprightIntoTextureRows) {
  const DecodedPng photo = DecodePhoto(RedOverBlueJpeg(16, 16));
  ASSERT_TRUE(photo.ok()) << photo.error;
  EXPECT_EQ(photo.width, 16);
  EXPECT_EQ(photo.height, 16);
  ASSERT_EQ(photo.pixels.size(), 16u * 16 * 4);
  // Row 0 is the bottom of the picture: blue; the last row is its top: red.
  const std::uint8_t* bottom = &photo.pixels[0];
  const std::uint8_t* top = &photo.pixels[15 * 16 * 4];
  // JPEG is lossy, so the colours are held to loose bounds rather than to exactly 250 and 0.
  EXPECT_GT(bottom[2], 200);
  EXPECT_LT(bottom[0], 50);
  EXPECT_GT(top[0], 200);
  EXPECT_LT(top[2], 50);
  EXPECT_EQ(top[3], 255);
}

TEST(PhotoCodec, PngStillDecodes) {
  const std::vector<std::uint8_t> rgba(4 * 3 * 2, 128);
  const DecodedPng photo = DecodePhoto(EncodePng(3, 2, rgba));
  ASSERT_TRUE(photo.ok()) << photo.error;
  EXPECT_EQ(photo.width, 3);
  EXPECT_EQ(photo.height, 2);
}

TEST(PhotoCodec, RefusesWhatItCannotShowWithoutDecodingIt) {
  const auto jpeg = RedOverBlueJpeg(16, 16);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"a GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
      {"a JPEG claiming 60000 x 60000", WithFrameSize(jpeg, 60000, 60000)},
      {"a JPEG one pixel wider than allowed", WithFrameSize(jpeg, kMaxPhotoSide + 1, 16)},
      {"a JPEG claiming no rows", WithFrameSize(jpeg, 16, 0)},
      {"only the start-of-image marker", {0xFF, 0xD8, 0xFF}},
      {"a JPEG cut before its image data",
       std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 200)},
  };
  for (const Case& c : cases) {
    const DecodedPng photo = DecodePhoto(c.bytes);
    EXPECT_FALSE(photo.ok()) << c.name;
    EXPECT_TRUE(photo.pixels.empty()) << c.name;
    // At 4 bytes a pixel, 60000 x 60000 would take 14.4 GB, so the refusal has to come from the
    // header alone.
    EXPECT_EQ(photo.peak_bytes, 0u) << c.name << ": nothing was allocated for pixels";
  }
}

}  // namespace
}  // namespace platform::painting
