#include "platform/painting/png_codec.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/painting/painting_test_util.h"

namespace platform::painting {
namespace {

using painting_test::WithDeclaredSize;

// Every pixel different, alpha included (straight alpha must survive, even at 0).
engine::Texture2D Gradient(int w, int h) {
  engine::Texture2D tex(w, h);
  auto& px = tex.mutable_pixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 40);
      p[1] = static_cast<std::uint8_t>(y * 60);
      p[2] = static_cast<std::uint8_t>(x * 7 + y * 13);
      p[3] = static_cast<std::uint8_t>((x + y * w) * 37);
    }
  return tex;
}

std::vector<std::uint8_t> Png(int w, int h) { return EncodePng(Gradient(w, h)); }

TEST(PngCodec, RoundTripIsExactAndFileIsUpright) {
  const engine::Texture2D tex = Gradient(5, 3);
  const auto png = EncodePng(tex);
  ASSERT_FALSE(png.empty());

  const DecodedPng back = DecodePng(png);
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_EQ(back.width, 5);
  EXPECT_EQ(back.height, 3);
  EXPECT_EQ(back.pixels, tex.pixels());

  // Read by a plain PNG reader, the file's first row is our top row.
  int w = 0, h = 0, n = 0;
  stbi_uc* file = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
  ASSERT_NE(file, nullptr);
  for (int y = 0; y < 3; ++y)
    EXPECT_EQ(std::memcmp(file + y * 5 * 4, &tex.pixels()[(2 - y) * 5 * 4], 5 * 4), 0) << y;
  stbi_image_free(file);
}

TEST(PngCodec, ConvertsGreyImagesToOpaqueRgba) {
  const std::uint8_t grey[2] = {10, 200};  // one column, top row first as in the file
  std::vector<std::uint8_t> png;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(ctx);
        out->insert(out->end(), static_cast<std::uint8_t*>(data),
                    static_cast<std::uint8_t*>(data) + size);
      },
      &png, 1, 2, 1, grey, 1);
  const DecodedPng d = DecodePng(png);
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.pixels, (std::vector<std::uint8_t>{200, 200, 200, 255, 10, 10, 10, 255}));
}

TEST(PngCodec, AcceptsTheSizeLimitExactly) {
  const DecodedPng d = DecodePng(Png(kMaxPngSide, 1));
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.width, kMaxPngSide);
}

TEST(PngCodec, RefusesOversizedImagesBeforeDecoding) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> png;
    std::string declared;
  };
  const Case cases[] = {
      {"too wide", Png(kMaxPngSide + 1, 1), "2049 x 1"},
      {"too tall", Png(1, kMaxPngSide + 1), "1 x 2049"},
      {"header claims 4096 x 4096", WithDeclaredSize(Png(4, 4), 4096, 4096), "4096 x 4096"},
  };
  for (const auto& c : cases) {
    const DecodedPng d = DecodePng(c.png);
    EXPECT_FALSE(d.ok()) << c.name;
    EXPECT_NE(d.error.find(c.declared), std::string::npos) << c.name << ": " << d.error;
    EXPECT_TRUE(d.pixels.empty()) << c.name;
  }
}

TEST(PngCodec, RefusesDataThatIsNotAWholePng) {
  const auto png = Png(8, 8);
  std::vector<std::uint8_t> random(300);
  for (std::size_t i = 0; i < random.size(); ++i)
    random[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
  std::vector<std::uint8_t> garbled = png;
  for (std::size_t i = 40; i < garbled.size() - 12; ++i) garbled[i] ^= 0x5A;
  // A JPEG and a BMP that stb_image itself would read: only PNG is accepted.
  std::vector<std::uint8_t> bmp(58, 0);
  const std::uint8_t bmp_header[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  40,
                                     0,   0,   0,  1, 0, 0, 0, 1, 0, 0, 0,  1, 0, 32, 0};
  std::memcpy(bmp.data(), bmp_header, sizeof bmp_header);

  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"random bytes", random},
      {"JPEG", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00}},
      {"BMP", bmp},
      {"signature only", {png.begin(), png.begin() + 8}},
      {"cut in the header", {png.begin(), png.begin() + 20}},
      {"cut in the data", {png.begin(), png.begin() + static_cast<long>(png.size() / 2)}},
      {"garbled data", garbled},
  };
  for (const auto& c : cases) {
    const DecodedPng d = DecodePng(c.bytes);
    EXPECT_FALSE(d.ok()) << c.name;
    EXPECT_TRUE(d.pixels.empty()) << c.name;
  }
}

}  // namespace
}  // namespace platform::painting
