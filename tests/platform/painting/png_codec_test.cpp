/*
 * Tests EncodePng and DecodePng against each other and against two independent libraries. Textures
 * hold their bottom row first while PNG files hold the top row first, so comparisons with
 * stb_image or with hand-written pixels flip the rows. Gradient and Png supply small images for
 * the round trip, the size limit and the damaged files. WriteWithLibpng produces the formats that
 * the last test decodes twice, once with DecodePng and once with stb_image, expecting identical
 * bytes.
 */
#include "platform/painting/png_codec.h"

#include <gtest/gtest.h>
#include <png.h>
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
      // The products wrap at 256. In a 5 x 3 image, pixel (4, 2) gets red 160, green 120, blue 54
      // and alpha 14 * 37 = 518, stored as 6. As 37 is odd, alpha alone tells apart up to 256
      // pixels in a row-by-row count.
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
  // File row 0 is compared with texture row 2, which starts at byte 2 * 5 * 4 = 40.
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
  // The file's bottom pixel, 200, comes first because the rows are flipped. Each grey value is
  // copied to red, green and blue, and alpha is filled with 255.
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
  // The first two images really are one pixel over the limit. The third has 4 x 4 pixels of data
  // and only its header lies, so the check must rest on the declared size. The expected texts
  // spell out 2049, so they have to change along with kMaxPngSide.
  const Case cases[] = {
      {"too wide", Png(kMaxPngSide + 1, 1), "2049 x 1"},
      {"too tall", Png(1, kMaxPngSide + 1), "1 x 2049"},
      {"header claims 4096 x 4096", WithDeclaredSize(Png(4, 4), 4096, 4096), "4096 x 4096"},
  };
  for (const auto& c : cases) {
    const DecodedPng d = DecodePng(c.png);
    EXPECT_FALSE(d.ok()) << c.name;
    // The message must quote the declared size, which tells this refusal apart from one for
    // unreadable data.
    EXPECT_NE(d.error.find(c.declared), std::string::npos) << c.name << ": " << d.error;
    EXPECT_TRUE(d.pixels.empty()) << c.name;
  }
}

TEST(PngCodec, RefusesDataThatIsNotAWholePng) {
  const auto png = Png(8, 8);
  std::vector<std::uint8_t> random(300);
  // A fixed formula instead of a random source, so a failure repeats on every run.
  for (std::size_t i = 0; i < random.size(); ++i)
    random[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
  std::vector<std::uint8_t> garbled = png;
  // The signature and the IHDR chunk fill the first 8 + 25 = 33 bytes and IEND the last 12. Both
  // stay intact, so the damage lies between a valid header and a valid end.
  for (std::size_t i = 40; i < garbled.size() - 12; ++i) garbled[i] ^= 0x5A;
  // A JPEG and a BMP that stb_image itself would read: only PNG is accepted.
  std::vector<std::uint8_t> bmp(58, 0);
  const std::uint8_t bmp_header[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  40,
                                     0,   0,   0,  1, 0, 0, 0, 1, 0, 0, 0,  1, 0, 32, 0};
  // The 58 bytes are a 14-byte file header, a 40-byte info header and one 32-bit pixel. The array
  // covers the first 30 and the rest stay zero.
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

// A PNG of any format, written by libpng, with a pattern that touches every sample value
// range. Where tRNS is given, its key or alpha table makes some pixels transparent.
struct Format {
  const char* name;
  int color_type;
  int bit_depth;
  bool interlaced;
  bool trns;
};

std::vector<std::uint8_t> WriteWithLibpng(const Format& f, int w, int h) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng hands over the file in pieces; the callback gets `out` back through png_get_io_ptr and
  // appends each one.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, std::size_t n) {
        auto* o = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, w, h, f.bit_depth, f.color_type,
               f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[256];
  png_byte alphas[256];
  for (int i = 0; i < 256; ++i) {
    palette[i] = {static_cast<png_byte>(i * 7), static_cast<png_byte>(255 - i),
                  static_cast<png_byte>(i * 3 + 40)};
    alphas[i] = static_cast<png_byte>(i * 37);
  }
  // Used for palette images only: 4 bits give 16 colours. The alpha table covers the first half,
  // here 8, and PNG treats entries beyond the table as opaque, so both kinds occur.
  const int entries = 1 << f.bit_depth;
  if (f.color_type == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette, entries);
  if (f.trns) {
    // The key is the value of the first sample bytes written below (all zero).
    png_color_16 key{};
    if (f.color_type == PNG_COLOR_TYPE_PALETTE)
      png_set_tRNS(png, info, alphas, entries / 2, nullptr);
    else
      png_set_tRNS(png, info, nullptr, 0, &key);
  }
  // Writes the chunks that precede the image data, so the palette and transparency must be set
  // before this call.
  png_write_info(png, info);
  png_set_interlace_handling(png);
  // Counts packed bytes: 13 pixels take 2 bytes at 1 bit grey and 104 at 16-bit RGBA. The pattern
  // below fills bytes, not samples, so it works for every format.
  const std::size_t row_bytes = png_get_rowbytes(png, info);
  std::vector<std::uint8_t> image(row_bytes * h);
  std::vector<png_bytep> rows(h);
  for (int y = 0; y < h; ++y) {
    rows[y] = image.data() + row_bytes * y;
    for (std::size_t i = 0; i < row_bytes; ++i)
      rows[y][i] = static_cast<std::uint8_t>((i * 29 + y * 71) * (i + y != 0));
  }
  // The rows are passed at full size even for interlaced files; libpng picks the pixels of each
  // pass itself.
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

TEST(PngCodec, DecodesEveryFormatAsAPlainReaderDoes) {
  const Format formats[] = {
      {"grey 1 bit", PNG_COLOR_TYPE_GRAY, 1, false, false},
      {"grey 2 bits, interlaced", PNG_COLOR_TYPE_GRAY, 2, true, false},
      {"grey 8 bits with a key", PNG_COLOR_TYPE_GRAY, 8, false, true},
      {"grey 16 bits, interlaced, with a key", PNG_COLOR_TYPE_GRAY, 16, true, true},
      {"grey and alpha 8 bits", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
      {"grey and alpha 16 bits, interlaced", PNG_COLOR_TYPE_GRAY_ALPHA, 16, true, false},
      {"RGB 8 bits with a key", PNG_COLOR_TYPE_RGB, 8, false, true},
      {"RGB 16 bits, interlaced", PNG_COLOR_TYPE_RGB, 16, true, false},
      {"RGBA 8 bits, interlaced", PNG_COLOR_TYPE_RGBA, 8, true, false},
      {"RGBA 16 bits", PNG_COLOR_TYPE_RGBA, 16, false, false},
      {"palette 4 bits with alpha", PNG_COLOR_TYPE_PALETTE, 4, false, true},
      {"palette 8 bits, interlaced, with alpha", PNG_COLOR_TYPE_PALETTE, 8, true, true},
  };
  constexpr int w = 13, h = 11;  // odd, so that every interlace pass has a ragged edge
  for (const Format& f : formats) {
    // Names the format in any failure below, since the size checks carry no message of their own.
    SCOPED_TRACE(f.name);
    const auto png = WriteWithLibpng(f, w, h);
    const DecodedPng d = DecodePng(png);
    ASSERT_TRUE(d.ok()) << d.error;
    ASSERT_EQ(d.width, w);
    ASSERT_EQ(d.height, h);

    int rw = 0, rh = 0, n = 0;
    // Asking for 4 channels makes stb_image expand grey, palette and key colours to RGBA. It also
    // cuts 16-bit samples to their high byte, and as the comparison is exact, DecodePng must
    // reduce them the same way.
    stbi_uc* reference =
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &rw, &rh, &n, 4);
    ASSERT_NE(reference, nullptr);
    for (int y = 0; y < h; ++y)  // the reference keeps the top row first
      EXPECT_EQ(std::memcmp(reference + y * w * 4, &d.pixels[(h - 1 - y) * w * 4], w * 4), 0)
          << "row " << y;
    stbi_image_free(reference);
  }
}

}  // namespace
}  // namespace platform::painting
