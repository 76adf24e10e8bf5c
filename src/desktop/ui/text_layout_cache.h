#pragma once
// Text widgets' layouts kept from frame to frame: a text is laid out again only when
// what it shows (string, markup, colour, size, alignment) or where (rectangle, canvas
// scale) changes, or when the font library dropped an atlas its glyphs may point into.
// How a widget fits its text into its rectangle is the same for drawing and for tests.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "desktop/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace desktop {

// A Text widget laid out in `rect` (screen pixels) at `scale` as it is drawn: its markup,
// alignment and wrapping, at the size its best fit takes when it asks for one, cut to its
// end when it asks for that.
TextLayout LayoutTextWidget(FontLibrary& fonts, const engine::Text& text,
                            const engine::UiRect& rect, float scale);
// Whether the laid-out lines lie within the size of `rect`, to half a pixel.
bool FitsIn(const TextLayout& layout, const engine::UiRect& rect);

class TextLayoutCache {
 public:
  // The layout of `text` in `rect` (screen pixels) at `scale`. The reference holds until
  // the next call to EndFrame; the layout's glyphs point into `fonts`' atlases.
  const TextLayout& Get(FontLibrary& fonts, const engine::Text& text, const engine::UiRect& rect,
                        float scale);
  // Forgets the texts not asked for since the last EndFrame (hidden or destroyed ones).
  void EndFrame();

  // Layouts made so far (cache misses), for tests and statistics.
  std::uint64_t layoutsMade() const { return layoutsMade_; }

 private:
  struct Entry {
    std::string text;
    engine::Color color;
    int fontSize = 0;
    bool richText = false, wrap = true, bestFit = false, showEnd = false;
    int minFontSize = 0;
    engine::TextAnchor alignment{};
    engine::UiRect rect;
    float scale = 0;
    std::uint64_t atlasesDropped = 0;  // the fonts' count when laid out
    bool valid = false, used = false;
    TextLayout layout;
  };
  // By widget: a widget at a reused address still matches only with equal inputs.
  std::unordered_map<const engine::Text*, Entry> entries_;
  std::uint64_t layoutsMade_ = 0;
};

}  // namespace desktop
