// What a decal may cost: every route a decal arrives by (PNG bytes from another player,
// Base64 text from a save) is bounded before decoding by the byte cap, and during
// decoding by the image's own size. A refused decal leaves the canvas as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/base64.h"
#include "platform/painting/decal_limits.h"
#include "platform/painting/paintable_texture.h"
#include "platform/painting/png_bomb.h"
#include "platform/painting/png_codec.h"

namespace platform::painting {
namespace {

using painting_test::CompressedTextBomb;
using painting_test::PaddedTo;
using painting_test::PngBomb;
using painting_test::WithChunk;

enum class Route { Png, Base64OfBytes, Text };

struct Case {
  const char* name;
  Route route;
  std::vector<std::uint8_t> bytes;  // Png and Base64OfBytes
  std::string text;                 // Text: stored as it is
  bool loads;
  std::string error;  // a part of the refusal's reason
};

PaintableTexture Painted(int w, int h) {
  PaintableTexture paint(w, h);
  DecalBrush brush;
  brush.color = {0.9f, 0.3f, 0.1f, 0.7f};
  brush.size = 9;
  brush.angle = 25;
  paint.Stamp(brush, {0.4f, 0.6f});
  return paint;
}

// The decode may hold its working budget plus twice the pixels the header declares
// (the pixels, and their row table with room to spare): nothing grows with the data.
std::size_t AllowedPeak(std::span<const std::uint8_t> png) {
  std::size_t pixels = 0;
  if (png.size() >= 24) {
    const auto be32 = [&](std::size_t at) {
      return std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16 |
             std::size_t{png[at + 2]} << 8 | png[at + 3];
    };
    const std::size_t w = be32(16), h = be32(20);
    if (w <= kMaxPngSide && h <= kMaxPngSide) pixels = w * h * 4;
  }
  return kPngDecoderBudgetBytes + 2 * pixels;
}

TEST(DecalBounds, EachRouteLoadsGoodDecalsAndRefusesHostileOnesCheaply) {
  const PaintableTexture source = Painted(64, 32);
  const auto good = source.ExportPNG();
  auto bad_signature = good;
  bad_signature[1] = 'Q';
  auto bad_crc = good;
  bad_crc[good.size() - 13] ^= 0x40;  // the last byte of the IDAT chunk's CRC
  const std::vector<std::uint8_t> without_iend(good.begin(), good.end() - 12);
  const auto at_cap = PaddedTo(good, kMaxDecalPngBytes);
  const auto over_cap = PaddedTo(good, kMaxDecalPngBytes + 1);
  // The shortest PNG whose Base64 is longer than the text cap: 4 MiB is not a multiple
  // of 3, so the text of up to 2 more bytes still fits and the PNG cap refuses them.
  const auto text_over_cap = PaddedTo(good, kMaxDecalPngBytes + 3);
  // The two bombs reported from the field: 2.8 MB of Base64 that inflates to 2 GiB
  // behind a 1 x 1 header, and 1.4 MB declared 2048 x 2048 that inflates to 1 GiB.
  const auto tiny_bomb = PngBomb(1, 1, /*interlaced=*/true, 2048);
  const auto full_size_bomb = PngBomb(kMaxPngSide, kMaxPngSide, /*interlaced=*/false, 1024);
  ASSERT_LT(tiny_bomb.size(), kMaxDecalPngBytes);
  ASSERT_LT(full_size_bomb.size(), kMaxDecalPngBytes);

  const Case cases[] = {
      {"painted decal as Base64", Route::Base64OfBytes, good, {}, true, {}},
      {"painted decal as PNG", Route::Png, good, {}, true, {}},
      {"exactly the cap as Base64", Route::Base64OfBytes, at_cap, {}, true, {}},
      {"exactly the cap as PNG", Route::Png, at_cap, {}, true, {}},
      {"zTXt inflating to 1 GiB is skipped",
       Route::Base64OfBytes,
       WithChunk(good, "zTXt", CompressedTextBomb(1024)),
       {},
       true,
       {}},
      {"one byte over the cap as PNG", Route::Png, over_cap, {}, false, "bytes of PNG"},
      {"one byte over the cap as Base64",
       Route::Base64OfBytes,
       over_cap,
       {},
       false,
       "bytes of PNG"},
      {"text over the cap", Route::Base64OfBytes, text_over_cap, {}, false, "characters of Base64"},
      {"over-long text is not even decoded",
       Route::Text,
       {},
       std::string(kMaxDecalBase64Chars + 1, '!'),
       false,
       "characters of Base64"},
      {"1 x 1 inflating to 2 GiB as Base64",
       Route::Base64OfBytes,
       tiny_bomb,
       {},
       false,
       "Extra compress"},
      {"1 x 1 inflating to 2 GiB as PNG", Route::Png, tiny_bomb, {}, false, "Extra compress"},
      {"2048 x 2048 inflating to 1 GiB as Base64",
       Route::Base64OfBytes,
       full_size_bomb,
       {},
       false,
       "Extra compress"},
      {"2048 x 2048 inflating to 1 GiB as PNG",
       Route::Png,
       full_size_bomb,
       {},
       false,
       "Extra compress"},
      {"cut in half",
       Route::Base64OfBytes,
       std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2),
       {},
       false,
       "corrupt PNG"},
      {"cut before IEND", Route::Png, without_iend, {}, false, "ends early"},
      {"bad signature", Route::Base64OfBytes, bad_signature, {}, false, "not a PNG"},
      {"bad chunk checksum", Route::Png, bad_crc, {}, false, "CRC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaintableTexture canvas = Painted(16, 16);
    const auto before = canvas.texture()->pixels();
    std::string error;
    bool loaded = false;
    switch (c.route) {
      case Route::Png: loaded = canvas.ImportPNG(c.bytes, &error); break;
      case Route::Base64OfBytes:
        loaded = canvas.ImportBase64(codec::EncodeBase64(c.bytes), &error);
        break;
      case Route::Text: loaded = canvas.ImportBase64(c.text, &error); break;
    }
    EXPECT_EQ(loaded, c.loads) << error;
    if (c.loads) {
      EXPECT_EQ(canvas.width(), 64);
      EXPECT_EQ(canvas.texture()->pixels(), source.texture()->pixels());
      // And it saves back to the same pixels.
      PaintableTexture again(8, 8);
      ASSERT_TRUE(again.ImportBase64(canvas.ExportBase64(), &error)) << error;
      EXPECT_EQ(again.texture()->pixels(), source.texture()->pixels());
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      EXPECT_EQ(canvas.width(), 16);
      EXPECT_EQ(canvas.texture()->pixels(), before);
      EXPECT_TRUE(canvas.Undo());  // only the stamp is in the history
      EXPECT_FALSE(canvas.CanUndo());
    }
    if (!c.bytes.empty()) {
      const DecodedPng decoded = DecodePng(c.bytes);
      EXPECT_LE(decoded.peak_bytes, AllowedPeak(c.bytes));
    }
  }
}

TEST(DecalBounds, TheStoredTextCapIsTheBase64OfThePngCap) {
  const std::vector<std::uint8_t> at_cap(kMaxDecalPngBytes, 0);
  EXPECT_EQ(codec::EncodeBase64(at_cap).size(), kMaxDecalBase64Chars);
}

}  // namespace
}  // namespace platform::painting
