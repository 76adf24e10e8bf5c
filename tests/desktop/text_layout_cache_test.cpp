// Text layouts kept between frames: a kept layout must never show what a text no longer
// says or where it no longer is.
#include "desktop/ui/text_layout_cache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "desktop/ui/rich_text.h"

namespace {

using desktop::TextLayout;

// Holds the widget, rectangle and scale as members, so a test changes one of them and calls Get
// again as the next frame would. The members are public because the case tables change them
// through a TextLayoutCacheTest reference, which protected access from a derived test class would
// not allow.
class TextLayoutCacheTest : public ::testing::Test {
 public:
  void SetUp() override {
    std::string error;
    // Without a usable font the test counts as skipped, not failed, and its body does not run.
    if (!fonts.Load(&error)) GTEST_SKIP() << "no font to lay text out with: " << error;
    Reset();
  }
  // Puts back the cache, the basic text settings, the rectangle and the scale. It leaves wrap,
  // bestFit, minFontSize and showEnd as they are, so a value one case gives them carries over into
  // the next unless that case sets it too.
  void Reset() {
    cache = {};
    text.text = "Rusty Sedan";
    text.color = engine::Color::white();
    text.fontSize = 24;
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.richText = true;
    rect = {{100, 100}, {400, 160}};
    scale = 1;
  }
  // Returns a reference into the cache; copy the layout if it has to outlast later changes.
  const TextLayout& Get() { return cache.Get(fonts, text, rect, scale); }

  desktop::FontLibrary fonts;
  desktop::TextLayoutCache cache;
  engine::Text text;
  engine::UiRect rect{{100, 100}, {400, 160}};
  float scale = 1;
};

TEST_F(TextLayoutCacheTest, AnUnchangedTextIsLaidOutOnce) {
  const TextLayout& first = Get();
  for (int frame = 0; frame < 5; ++frame) {
    // The same address as the first time means the kept layout itself came back, and the count
    // below confirms that nothing was laid out behind it.
    EXPECT_EQ(&Get(), &first);
    cache.EndFrame();
  }
  EXPECT_EQ(cache.layoutsMade(), 1u);
}

// Each case first gets a layout into the cache, changes one input, and then compares what the
// cache returns with a layout made from scratch. A change the cache failed to notice would bring
// back the old glyphs.
TEST_F(TextLayoutCacheTest, EveryChangeToWhatOrWhereLaysTheTextOutAgain) {
  struct Case {
    const char* what;
    std::function<void(TextLayoutCacheTest&)> change;
  };
  const Case cases[] = {
      {"string", [](TextLayoutCacheTest& t) { t.text.text = "Classic"; }},
      {"colour",
       [](TextLayoutCacheTest& t) {
         t.text.color = {1, 0, 0, 1};
       }},
      {"font size", [](TextLayoutCacheTest& t) { t.text.fontSize = 30; }},
      {"alignment",
       [](TextLayoutCacheTest& t) { t.text.alignment = engine::TextAnchor::UpperLeft; }},
      {"markup switched off",
       [](TextLayoutCacheTest& t) {
         t.text.text = "<b>GO</b>";
         // Lays the markup out while it is still on, so the switch that follows is the only
         // difference from the kept layout. The wrapping, best fit and smallest size cases have a
         // Get in the middle for the same reason.
         t.Get();
         t.text.richText = false;
       }},
      {"rectangle moved",
       [](TextLayoutCacheTest& t) {
         t.rect.min.x += 10;
         t.rect.max.x += 10;
       }},
      {"rectangle narrowed", [](TextLayoutCacheTest& t) { t.rect.max.x = 150; }},
      {"canvas scale", [](TextLayoutCacheTest& t) { t.scale = 1.5f; }},
      {"wrapping switched off",
       [](TextLayoutCacheTest& t) {
         t.rect.max.x = 180;
         t.Get();
         t.text.wrap = false;
       }},
      {"best fit switched on",
       [](TextLayoutCacheTest& t) {
         t.rect.max.x = 180;
         t.Get();
         t.text.bestFit = true;
       }},
      {"smallest size raised",
       [](TextLayoutCacheTest& t) {
         t.rect.max.x = 130;
         t.text.bestFit = true;
         t.Get();
         t.text.minFontSize = 22;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    // Fills the cache with the unchanged text; without this there would be no old layout that
    // could wrongly be returned.
    Get();
    c.change(*this);
    const TextLayout kept = Get();
    const TextLayout made = desktop::LayoutTextWidget(fonts, text, rect, scale);
    ASSERT_EQ(kept.glyphs.size(), made.glyphs.size());
    for (std::size_t i = 0; i < made.glyphs.size(); ++i) {
      EXPECT_EQ(kept.glyphs[i].rect.min, made.glyphs[i].rect.min);
      EXPECT_EQ(kept.glyphs[i].rect.max, made.glyphs[i].rect.max);
      // Green alone is enough for the colour case: white to red takes it from 1 to 0, while red
      // stays at 1.
      EXPECT_EQ(kept.glyphs[i].color.g, made.glyphs[i].color.g);
      // Both layouts draw on the same font library, so equal pointers mean the same atlas.
      EXPECT_EQ(kept.glyphs[i].atlas, made.glyphs[i].atlas);
    }
  }
}

// The size a layout's glyphs were drawn at, in pixels (its first glyph's atlas).
int DrawnSize(const TextLayout& layout) {
  return layout.glyphs.empty() ? 0 : layout.glyphs.front().atlas->pixelSize;
}

// Every row sets wrap, bestFit and minFontSize itself, so the rows do not depend on their order.
// Wrapping alone may still overflow in height, best fit alone keeps one line and shrinks it, and
// with both on the text shrinks until its wrapped lines fit.
TEST_F(TextLayoutCacheTest, ATextTooWideWrapsOrShrinksToFitAsItsWidgetSays) {
  struct Case {
    const char* what;
    const char* text;
    int fontSize;
    glm::vec2 size;
    bool wrap, bestFit;
    int minFontSize;
    bool fits;
    int lines;
    int drawnSize;  // 0: smaller than fontSize, at most the widest size that fits
  };
  // clang-format off
  const Case cases[] = {
      {"a word spills past its button", "CHECKPOINT", 25, {150, 56}, false, false, 10, false, 1, 25},
      {"or breaks where the line runs out", "CHECKPOINT", 25, {150, 56}, true, false, 10, false, 2, 25},
      {"into as many lines as it takes", "CHECKPOINT", 25, {150, 90}, true, false, 10, true, 2, 25},
      {"and shrinks when it asks", "CHECKPOINT", 25, {150, 56}, false, true, 10, true, 1, 0},
      {"words wrap", "FOLLOW US ON INSTAGRAM", 24, {200, 80}, true, false, 10, true, 2, 24},
      {"on one line they shrink", "FOLLOW US ON INSTAGRAM", 24, {200, 80}, false, true, 10, true, 1, 0},
      {"wrapped lines too tall shrink", "FOLLOW US ON INSTAGRAM", 30, {200, 60}, true, true, 10, true, 2, 0},
      {"a text that fits keeps its size", "OK", 24, {200, 60}, false, true, 10, true, 1, 24},
      {"not below the smallest size", "CHECKPOINT", 25, {60, 56}, false, true, 16, false, 1, 16},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    text.text = c.text;
    text.fontSize = c.fontSize;
    text.wrap = c.wrap;
    text.bestFit = c.bestFit;
    text.minFontSize = c.minFontSize;
    rect = {{100, 100}, glm::vec2(100, 100) + c.size};
    const TextLayout& layout = Get();
    EXPECT_EQ(desktop::FitsIn(layout, rect), c.fits);
    ASSERT_FALSE(layout.glyphs.empty());
    const desktop::GlyphAtlas& atlas = *layout.glyphs.front().atlas;
    const float line = atlas.ascent - atlas.descent;
    // A text of n lines is n line heights and n - 1 gaps tall, so adding one gap and dividing by
    // height plus gap gives n. With a height of 24 and a gap of 2, two lines are 50 tall, and 52 /
    // 26 = 2.
    EXPECT_EQ(std::lround((layout.bounds.size().y + atlas.lineGap) / (line + atlas.lineGap)),
              c.lines);
    if (c.drawnSize) {
      EXPECT_EQ(DrawnSize(layout), c.drawnSize);
    } else {
      EXPECT_LT(DrawnSize(layout), c.fontSize);
      // The widest: one size up does not fit.
      const int drawn = DrawnSize(layout);
      // Lays the same text out one pixel size larger with best fit off, so nothing shrinks it
      // again. If that still fitted, best fit would have stopped too early.
      text.fontSize = drawn + 1;
      text.bestFit = false;
      EXPECT_FALSE(desktop::FitsIn(desktop::LayoutTextWidget(fonts, text, rect, scale), rect));
    }
  }
}

TEST_F(TextLayoutCacheTest, ATextThatShowsItsEndDropsItsFirstLinesAndCharacters) {
  text.showEnd = true;
  text.fontSize = 20;
  // Typed past a field's width: the end shows, up to the field's right edge.
  text.text = std::string(30, 'W');
  text.wrap = false;
  text.alignment = engine::TextAnchor::MiddleLeft;
  rect = {{100, 100}, {300, 140}};
  const TextLayout& typed = Get();
  EXPECT_TRUE(desktop::FitsIn(typed, rect));
  ASSERT_FALSE(typed.glyphs.empty());
  // Thirty wide letters at 20 px overrun the 200 px field, so some must be gone, and the checks
  // that follow show that they went from the start.
  EXPECT_LT(typed.glyphs.size(), 30u);
  for (const auto& g : typed.glyphs) EXPECT_GE(g.rect.min.x, rect.min.x - 0.5f);
  EXPECT_NEAR(typed.glyphs.back().rect.max.x, rect.max.x, 4);
  EXPECT_NEAR(typed.caret.x, rect.max.x, 1);
  // Lines past a chat's height: the newest show, the last on its bottom edge.
  text.text = "one 1\ntwo 2\nthree 3\nfour 4\nfive 5\nsix 6";
  text.wrap = true;
  text.alignment = engine::TextAnchor::UpperLeft;
  rect = {{100, 100}, {400, 175}};  // three lines of 20 px
  const TextLayout& chat = Get();
  EXPECT_TRUE(desktop::FitsIn(chat, rect));
  std::set<int> lines;
  for (const auto& g : chat.glyphs) lines.insert(g.line);
  // Glyphs keep the line number they have in the whole text, so the last three of six lines are 3,
  // 4 and 5 and are not renumbered from 0.
  EXPECT_EQ(lines, (std::set<int>{3, 4, 5}));
  // Y grows upwards, so min.y is the bottom edge, where the newest line has to rest.
  EXPECT_NEAR(chat.bounds.min.y, rect.min.y, 1);
}

TEST_F(TextLayoutCacheTest, AShrunkTextShrinksItsMarkupAlikeAndFollowsTheCanvasScale) {
  text.text = "134 <size=12>KM/H</size>";
  text.fontSize = 48;
  text.wrap = false;
  text.bestFit = true;
  // The box shrinks together with the scale, to 96 x 64 at 0.8, so the text is still too wide and
  // has to shrink below 48 * 0.8, about 38 px.
  for (const float s : {1.0f, 0.8f}) {
    scale = s;
    rect = {{0, 0}, glm::vec2(120, 80) * s};
    const TextLayout& layout = Get();
    EXPECT_TRUE(desktop::FitsIn(layout, rect)) << s;
    std::set<int> sizes;
    for (const auto& g : layout.glyphs) sizes.insert(g.atlas->pixelSize);
    // The set is ordered, so with exactly two sizes the first is the markup's and the last is the
    // main text's.
    ASSERT_EQ(sizes.size(), 2u) << s;
    // The two sizes keep their ratio of 4 to 1, to the rounding of pixel sizes.
    EXPECT_NEAR(*sizes.rbegin() / static_cast<float>(*sizes.begin()), 4.0f, 0.5f) << s;
    EXPECT_LT(*sizes.rbegin(), std::lround(48 * s)) << s;
  }
}

TEST_F(TextLayoutCacheTest, ADroppedAtlasIsNeverPointedIntoAgain) {
  Get();
  cache.EndFrame();
  // More sizes than the library keeps: the atlas of the kept layout is dropped.
  for (int px = 5; px < 90; ++px) fonts.Atlas(false, px);
  // Makes sure that atlases really were dropped; otherwise the kept layout would still be valid
  // and the checks below would prove nothing.
  ASSERT_FALSE(fonts.TakeDroppedAtlases().empty());
  const TextLayout& again = Get();
  EXPECT_EQ(cache.layoutsMade(), 2u);
  ASSERT_FALSE(again.glyphs.empty());
  // Asking the library for the same size again gives the atlas that is alive now, and the new
  // layout must point at that one.
  EXPECT_EQ(again.glyphs[0].atlas, &fonts.Atlas(false, 24));
}

TEST_F(TextLayoutCacheTest, TextsNotDrawnInAFrameAreForgotten) {
  Get();
  cache.EndFrame();  // drawn in this frame
  cache.EndFrame();  // hidden in this one
  // The second EndFrame came with no Get since the first, so the layout is gone and this call
  // makes another.
  Get();
  EXPECT_EQ(cache.layoutsMade(), 2u);
}

}  // namespace
