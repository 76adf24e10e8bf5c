/*
 * Checks a paintable canvas down to single bytes: where a stamp lands, how it blends, how undo and
 * redo move through earlier states, and what an import replaces or leaves alone. Stamps are placed
 * by texture coordinates from 0 to 1 and sized in canvas pixels, and results are read back as
 * 8-bit RGBA. The history tests copy the whole pixel buffer after a step and later compare it
 * exactly, so a restored state may not differ by even one rounding.
 */
#include "platform/painting/paintable_texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "codec/base64.h"
#include "engine/material.h"
#include "platform/painting/painting_test_util.h"
#include "platform/painting/png_codec.h"

namespace platform::painting {
namespace {

using painting_test::PixelAt;
using painting_test::Rgba8;
using XY = std::pair<int, int>;

std::shared_ptr<engine::Texture2D> Solid(int w, int h, engine::Color c) {
  auto tex = std::make_shared<engine::Texture2D>(w, h);
  tex->Fill(c);
  return tex;
}

// With no texture the stamp is a plain rectangle in the brush colour. Angle and scale keep their
// defaults unless a test sets them.
DecalBrush Brush(engine::Color color, float size,
                 std::shared_ptr<engine::Texture2D> tex = nullptr) {
  DecalBrush b;
  b.texture = std::move(tex);
  b.color = color;
  b.size = size;
  return b;
}

// Bounds of the pixels at least half covered.
struct Box {
  // Starts inside out, so the first pixel found sets all four bounds. The bounds are inclusive,
  // hence the + 1 in the sizes; with no pixel found the width and height come out negative.
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  int width() const { return x1 - x0 + 1; }
  int height() const { return y1 - y0 + 1; }
};
Box Painted(const engine::Texture2D& t) {
  Box b;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x)
      if (PixelAt(t, x, y)[3] >= 128) {
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
      }
  return b;
}

// Compares all four channels, so colour left behind under zero alpha counts as not blank.
int CountNonBlank(const engine::Texture2D& t) {
  int n = 0;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) n += PixelAt(t, x, y) != Rgba8{0, 0, 0, 0};
  return n;
}

TEST(PaintableTexture, StartsBlankAndActivatesOnTheMaterial) {
  PaintableTexture paint(32, 16);
  EXPECT_TRUE(paint.IsBlank());
  EXPECT_FALSE(paint.active());
  EXPECT_FALSE(paint.CanUndo());

  engine::Material body("Body");
  paint.Activate(body);
  // A second slot must not detach the first: both end up with the same texture object.
  paint.Activate(body, "_Overlay");
  EXPECT_TRUE(paint.active());
  EXPECT_EQ(body.GetTexture("_DecalTex"), paint.texture());
  EXPECT_EQ(body.GetTexture("_Overlay"), paint.texture());
  EXPECT_EQ(paint.texture()->width(), 32);
  EXPECT_EQ(paint.texture()->height(), 16);
}

TEST(DecalStamp, LandsCentredOnTheTextureCoordinate) {
  // A plain rectangle and a white stamp tinted red must give the same square.
  for (auto tex : {std::shared_ptr<engine::Texture2D>{}, Solid(4, 4, engine::Color::white())}) {
    PaintableTexture paint(64, 64);
    ASSERT_TRUE(paint.Stamp(Brush(engine::Color::red(), 8, tex), {0.25f, 0.75f}));
    const auto& t = *paint.texture();
    // Centre (16, 48), 8 pixels across: columns 12..19, rows 44..51.
    for (auto [x, y] : {XY{16, 48}, XY{12, 44}, XY{19, 51}, XY{12, 51}})
      EXPECT_EQ(PixelAt(t, x, y), (Rgba8{255, 0, 0, 255})) << x << "," << y;
    EXPECT_EQ(CountNonBlank(t), 64);
    // The four neighbours lie one pixel outside the square; (48, 16) is where it would land with
    // the axes swapped.
    for (auto [x, y] : {XY{11, 48}, XY{20, 48}, XY{16, 43}, XY{16, 52}, XY{48, 16}})
      EXPECT_EQ(PixelAt(t, x, y), (Rgba8{0, 0, 0, 0})) << x << "," << y;
  }
}

TEST(DecalStamp, TurnsStretchesAndMirrorsTheStamp) {
  // Left half red, right half blue; 20 x 10 pixels at scale 1.
  auto halves = std::make_shared<engine::Texture2D>(2, 1);
  halves->SetPixel(0, 0, engine::Color::red());
  halves->SetPixel(1, 0, engine::Color::blue());
  struct Case {
    float angle;
    glm::vec2 scale;
    int width, height;
    glm::ivec2 blue_side;  // where the blue end lies from the centre
  };
  // Size 20 with a 2 x 1 texture gives 20 x 10, so the height follows the texture's shape. Scale
  // applies before the turn: 90 degrees with scale (0.5, 2) makes 10 x 20 first, then 20 x 10. A
  // positive angle carries the blue end from +x to +y, and a negative scale swaps the ends.
  const Case cases[] = {
      {0, {1, 1}, 20, 10, {1, 0}},     {90, {1, 1}, 10, 20, {0, 1}},
      {-90, {1, 1}, 10, 20, {0, -1}},  {180, {1, 1}, 20, 10, {-1, 0}},
      {0, {2, 0.6f}, 40, 6, {1, 0}},   {0, {-1, 1}, 20, 10, {-1, 0}},
      {90, {0.5f, 2}, 20, 10, {0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "angle " << c.angle << " scale " << c.scale.x << "," << c.scale.y);
    PaintableTexture paint(64, 64);
    DecalBrush brush = Brush(engine::Color::white(), 20, halves);
    brush.angle = c.angle;
    brush.scale = {c.scale, 7};  // z never reaches the canvas
    ASSERT_TRUE(paint.Stamp(brush, {0.5f, 0.5f}));
    const auto& t = *paint.texture();
    const Box box = Painted(t);
    EXPECT_EQ(box.width(), c.width);
    EXPECT_EQ(box.height(), c.height);
    EXPECT_EQ(box.x0 + box.x1 + 1, 64);  // centred on (32, 32)
    EXPECT_EQ(box.y0 + box.y1 + 1, 64);

    // The outermost pixels along the red-blue axis.
    const int reach = (c.blue_side.x != 0 ? c.width : c.height) / 2 - 1;
    // The centre falls between pixels 31 and 32, so the two ends count from different pixels: at
    // width 20, reach is 9 and they are columns 41 and 22. Pure colours there also show that
    // sampling clamps at the texture's edge, as wrapping would mix in the opposite half.
    const Rgba8 blue_end = PixelAt(t, 32 + c.blue_side.x * reach, 32 + c.blue_side.y * reach);
    const Rgba8 red_end = PixelAt(t, 31 - c.blue_side.x * reach, 31 - c.blue_side.y * reach);
    EXPECT_EQ(blue_end, (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(red_end, (Rgba8{255, 0, 0, 255}));
    // Bilinear sampling: the middle is a blend, not a hard step.
    const Rgba8 middle = PixelAt(t, 32, 32);
    // Unturned at width 20, pixel 32 is sampled at u = 0.525, about 45% red and 55% blue. Taking
    // the nearest texel would leave one of the channels at 0.
    EXPECT_GT(middle[0], 40);
    EXPECT_GT(middle[2], 40);
  }
}

TEST(DecalStamp, BlendsSourceOverWithTint) {
  const engine::Color half_red{1, 0, 0, 0.5f};
  struct Case {
    const char* name;
    std::optional<engine::Color> under;
    engine::Color texel, tint;
    Rgba8 expected;
  };
  // Colour is stored without being multiplied by alpha, so half red onto blank keeps red at 255.
  // For half onto half, alpha is 0.5 + 0.5 * 0.5 = 0.75, about 192; red is 0.5 / 0.75, or 170, and
  // blue is 0.25 / 0.75, or 85.
  const Case cases[] = {
      {"onto blank", {}, engine::Color::white(), half_red, {255, 0, 0, 128}},
      {"onto opaque", engine::Color::blue(), engine::Color::white(), half_red, {128, 0, 128, 255}},
      {"half onto half",
       engine::Color{0, 0, 1, 0.5f},
       engine::Color::white(),
       half_red,
       {170, 0, 85, 192}},
      {"texel times tint",
       {},
       engine::Color{1, 0.5f, 0, 1},
       engine::Color{0.5f, 1, 1, 0.5f},
       {128, 128, 0, 128}},
      {"transparent texel",
       engine::Color::blue(),
       engine::Color::clear(),
       engine::Color::red(),
       {0, 0, 255, 255}},
  };
  for (const auto& c : cases) {
    PaintableTexture paint(16, 16);
    if (c.under) paint.Stamp(Brush(*c.under, 16), {0.5f, 0.5f});
    paint.Stamp(Brush(c.tint, 8, Solid(2, 2, c.texel)), {0.5f, 0.5f});
    const Rgba8 got = PixelAt(*paint.texture(), 8, 8);
    // One step of tolerance, because the layer underneath was already rounded to 8 bits.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.expected[i], 1) << c.name << " channel " << i;
  }
}

TEST(DecalStamp, ClipsAtTheEdgesWithoutWrapping) {
  PaintableTexture paint(64, 64);
  ASSERT_TRUE(paint.Stamp(Brush(engine::Color::green(), 16), {0, 0}));
  EXPECT_EQ(CountNonBlank(*paint.texture()), 64);  // the quarter 0..7 x 0..7
  EXPECT_EQ(PixelAt(*paint.texture(), 7, 7)[3], 255);

  // Off the canvas, degenerate or invisible: nothing changes and no undo step appears.
  paint = PaintableTexture(64, 64);
  DecalBrush flat = Brush(engine::Color::green(), 16);
  flat.scale.y = 0;
  EXPECT_FALSE(paint.Stamp(Brush(engine::Color::green(), 16), {2, 0.5f}));
  // A NaN has to be refused before it becomes a pixel index, as converting it to an integer is
  // undefined.
  EXPECT_FALSE(paint.Stamp(Brush(engine::Color::green(), 16), {0.5f, std::nanf("")}));
  EXPECT_FALSE(paint.Stamp(flat, {0.5f, 0.5f}));
  EXPECT_FALSE(paint.Stamp(Brush(engine::Color::clear(), 16), {0.5f, 0.5f}));
  EXPECT_TRUE(paint.IsBlank());
  EXPECT_FALSE(paint.CanUndo());
  // A brush far larger than the canvas just covers it.
  EXPECT_TRUE(paint.Stamp(Brush(engine::Color::green(), 1e9f), {0.5f, 0.5f}));
  EXPECT_EQ(CountNonBlank(*paint.texture()), 64 * 64);
}

class PaintHistory : public testing::Test {
 protected:
  // Stamp i lands at its own place and overlaps its neighbours.
  void StampNumber(PaintableTexture& paint, int i) {
    // The partial alpha makes overlapping stamps mix, so the pixels depend on the order of the
    // stamps.
    const engine::Color c{(i % 3) / 2.0f, (i % 5) / 4.0f, 1, 0.6f};
    DecalBrush b = Brush(c, 12);
    b.angle = 17.0f * i;
    // Neighbours are about 3.4 by 1.4 pixels apart on a 48-pixel canvas, well within the 12-pixel
    // stamp. A failed ASSERT here leaves only this helper, not the test calling it.
    ASSERT_TRUE(paint.Stamp(b, {0.1f + 0.07f * i, 0.3f + 0.03f * i}));
  }
  // Returns a copy, so a saved state is not touched by later painting.
  static std::vector<std::uint8_t> Pixels(const PaintableTexture& p) {
    return p.texture()->pixels();
  }
};

TEST_F(PaintHistory, UndoAndRedoRestoreEveryStateExactly) {
  PaintableTexture paint(48, 48);
  // states[i] holds the canvas after i stamps, with the blank canvas at 0.
  std::vector<std::vector<std::uint8_t>> states{Pixels(paint)};
  for (int i = 0; i < 3; ++i) {
    StampNumber(paint, i);
    states.push_back(Pixels(paint));
  }
  const auto exported = paint.ExportPNG();

  for (int i = 2; i >= 0; --i) {
    ASSERT_TRUE(paint.Undo());
    EXPECT_EQ(Pixels(paint), states[i]);
  }
  EXPECT_TRUE(paint.IsBlank());
  EXPECT_FALSE(paint.Undo());
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(paint.Redo());
    EXPECT_EQ(Pixels(paint), states[i]);
  }
  EXPECT_FALSE(paint.Redo());
  EXPECT_EQ(paint.ExportPNG(), exported);

  // A new stamp after an undo drops what could have been redone.
  paint.Undo();
  EXPECT_TRUE(paint.CanRedo());
  StampNumber(paint, 7);
  EXPECT_FALSE(paint.CanRedo());
  paint.Undo();
  // Back to two stamps: the new one took the place of the third.
  EXPECT_EQ(Pixels(paint), states[2]);
}

TEST_F(PaintHistory, KeepsOnlyTheNewestSteps) {
  constexpr int kLimit = 4;
  PaintableTexture paint(48, 48, kLimit);
  std::vector<std::uint8_t> after_fifth;
  for (int i = 0; i < kLimit + 5; ++i) {
    StampNumber(paint, i);
    // Nine stamps with a limit of 4 leave four to undo, so the oldest state within reach is the
    // one after the fifth stamp, i == 4.
    if (i == 4) after_fifth = Pixels(paint);
  }
  int undone = 0;
  while (paint.Undo()) ++undone;
  EXPECT_EQ(undone, kLimit);
  EXPECT_EQ(Pixels(paint), after_fifth);

  // Lowering the limit to 2 with one undo and three redo steps keeps the nearest of each.
  paint.Redo();
  paint.set_history_limit(2);
  // One undo reaches the oldest state kept, and from there just two redos work: two of the four
  // steps held before remain.
  EXPECT_TRUE(paint.Undo());
  EXPECT_FALSE(paint.Undo());
  EXPECT_TRUE(paint.Redo());
  EXPECT_TRUE(paint.Redo());
  EXPECT_FALSE(paint.Redo());

  // With a limit of 0 painting still works but leaves nothing to undo.
  PaintableTexture no_history(16, 16, 0);
  StampNumber(no_history, 1);
  EXPECT_FALSE(no_history.CanUndo());
}

TEST_F(PaintHistory, ClearIsUndoableAndExportsBlank) {
  PaintableTexture paint(40, 24);
  StampNumber(paint, 1);
  StampNumber(paint, 2);
  const auto painted = Pixels(paint);

  paint.Clear();
  EXPECT_TRUE(paint.IsBlank());
  const std::string blank = paint.ExportBase64();
  paint.Clear();  // already blank: not a step of its own
  // Had the second Clear been recorded, this undo would stop at a blank canvas.
  ASSERT_TRUE(paint.Undo());
  EXPECT_EQ(Pixels(paint), painted);
  ASSERT_TRUE(paint.Redo());
  EXPECT_TRUE(paint.IsBlank());

  // Paints again first, so that a blank canvas afterwards can only come from the import.
  StampNumber(paint, 3);
  std::string error;
  ASSERT_TRUE(paint.ImportBase64(blank, &error)) << error;
  EXPECT_TRUE(paint.IsBlank());
  EXPECT_EQ(paint.width(), 40);
  EXPECT_EQ(paint.height(), 24);
}

TEST_F(PaintHistory, ImportTakesTheImageSizeInPlaceAndUndoes) {
  PaintableTexture source(20, 10);
  StampNumber(source, 1);
  PaintableTexture paint(48, 48);
  engine::Material body;
  paint.Activate(body);
  StampNumber(paint, 4);
  const auto before = Pixels(paint);

  std::string error;
  ASSERT_TRUE(paint.ImportBase64(source.ExportBase64(), &error)) << error;
  // Activate is not called again: the material has to show the imported image by itself.
  EXPECT_EQ(body.GetTexture("_DecalTex"), paint.texture());
  EXPECT_EQ(paint.width(), 20);
  EXPECT_EQ(paint.height(), 10);
  EXPECT_EQ(Pixels(paint), Pixels(source));

  // The step must hold the size as well as the pixels, since 48 x 48 takes 9216 bytes and the
  // import only 800.
  ASSERT_TRUE(paint.Undo());
  EXPECT_EQ(paint.width(), 48);
  EXPECT_EQ(Pixels(paint), before);
  ASSERT_TRUE(paint.Redo());
  EXPECT_EQ(Pixels(paint), Pixels(source));
}

TEST_F(PaintHistory, RefusedImportsChangeNothing) {
  const auto png = EncodePng(engine::Texture2D(4, 4));
  // The cases fail at different stages: some are not Base64, some decode to bytes that are no PNG,
  // and some are a PNG cut short or of a refused size. The 4096 case has a corrected checksum, so
  // the CRC of its header is not what stops it.
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"not Base64", "this is not base64!"},
      {"Base64 of text",
       codec::EncodeBase64(std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o', '!'})},
      {"Base64 of a JPEG",
       codec::EncodeBase64(std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F'})},
      {"cut PNG", codec::EncodeBase64(std::span(png).first(png.size() / 2))},
      {"PNG claiming 4096 x 4096",
       codec::EncodeBase64(painting_test::WithDeclaredSize(png, 4096, 4096))},
      {"PNG too wide", codec::EncodeBase64(EncodePng(engine::Texture2D(kMaxPngSide + 1, 1)))},
  };
  for (const auto& c : cases) {
    PaintableTexture paint(32, 32);
    StampNumber(paint, 2);
    const auto before = Pixels(paint);
    std::string error;
    EXPECT_FALSE(paint.ImportBase64(c.text, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_EQ(paint.width(), 32) << c.name;
    EXPECT_EQ(Pixels(paint), before) << c.name;
    // Still exactly one step: the stamp.
    EXPECT_TRUE(paint.Undo()) << c.name;
    EXPECT_FALSE(paint.CanUndo()) << c.name;
  }
}

}  // namespace
}  // namespace platform::painting
