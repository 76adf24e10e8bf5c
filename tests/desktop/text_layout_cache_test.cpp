// Text layouts kept between frames: a kept layout must never show what a text no longer
// says or where it no longer is.
#include "desktop/ui/text_layout_cache.h"

#include <gtest/gtest.h>

#include <functional>

#include "desktop/ui/rich_text.h"

namespace {

using desktop::TextLayout;

class TextLayoutCacheTest : public ::testing::Test {
 public:
  void SetUp() override {
    std::string error;
    if (!fonts.Load(&error)) GTEST_SKIP() << "no font to lay text out with: " << error;
    Reset();
  }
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
    EXPECT_EQ(&Get(), &first);
    cache.EndFrame();
  }
  EXPECT_EQ(cache.layoutsMade(), 1u);
}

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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    Get();
    c.change(*this);
    const TextLayout kept = Get();
    const TextLayout made = desktop::LayoutText(
        fonts,
        desktop::ParseRichText(text.text, text.color, static_cast<float>(text.fontSize),
                               text.richText),
        rect, scale, text.alignment);
    ASSERT_EQ(kept.glyphs.size(), made.glyphs.size());
    for (std::size_t i = 0; i < made.glyphs.size(); ++i) {
      EXPECT_EQ(kept.glyphs[i].rect.min, made.glyphs[i].rect.min);
      EXPECT_EQ(kept.glyphs[i].rect.max, made.glyphs[i].rect.max);
      EXPECT_EQ(kept.glyphs[i].color.g, made.glyphs[i].color.g);
      EXPECT_EQ(kept.glyphs[i].atlas, made.glyphs[i].atlas);
    }
  }
}

TEST_F(TextLayoutCacheTest, ADroppedAtlasIsNeverPointedIntoAgain) {
  Get();
  cache.EndFrame();
  // More sizes than the library keeps: the atlas of the kept layout is dropped.
  for (int px = 5; px < 90; ++px) fonts.Atlas(false, px);
  ASSERT_FALSE(fonts.TakeDroppedAtlases().empty());
  const TextLayout& again = Get();
  EXPECT_EQ(cache.layoutsMade(), 2u);
  ASSERT_FALSE(again.glyphs.empty());
  EXPECT_EQ(again.glyphs[0].atlas, &fonts.Atlas(false, 24));
}

TEST_F(TextLayoutCacheTest, TextsNotDrawnInAFrameAreForgotten) {
  Get();
  cache.EndFrame();  // drawn in this frame
  cache.EndFrame();  // hidden in this one
  Get();
  EXPECT_EQ(cache.layoutsMade(), 2u);
}

}  // namespace
