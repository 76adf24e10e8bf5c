#include "desktop/ui/text_layout_cache.h"

#include <algorithm>
#include <vector>

#include "desktop/ui/rich_text.h"

namespace desktop {
namespace {

bool Same(const engine::Color& a, const engine::Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool Same(const engine::UiRect& a, const engine::UiRect& b) {
  return a.min == b.min && a.max == b.max;
}

std::vector<TextRun> Runs(const engine::Text& text, float size) {
  return ParseRichText(text.text, text.color, size, text.richText);
}

// Whether the text fits at `size`, measured with the glyphs of its own size: every
// advance and line height grows with the size, so a rectangle widened by the same
// factor breaks the lines where the smaller text would.
bool FitsAtSize(FontLibrary& fonts, const engine::Text& text, const std::vector<TextRun>& runs,
                const engine::UiRect& rect, float scale, int size) {
  const float k = static_cast<float>(size) / static_cast<float>(text.fontSize);
  const engine::UiRect wider{rect.min, rect.min + rect.size() / k};
  const TextLayout own = LayoutText(fonts, runs, wider, scale, text.alignment, text.wrap);
  const glm::vec2 needed = own.bounds.size() * k;
  return needed.x <= rect.size().x + 0.5f && needed.y <= rect.size().y + 0.5f;
}

std::vector<TextRun> Scaled(std::vector<TextRun> runs, float k) {
  for (TextRun& run : runs) run.size *= k;
  return runs;
}

}  // namespace

bool FitsIn(const TextLayout& layout, const engine::UiRect& rect) {
  const glm::vec2 size = layout.bounds.size();
  return size.x <= rect.size().x + 0.5f && size.y <= rect.size().y + 0.5f;
}

TextLayout LayoutTextWidget(FontLibrary& fonts, const engine::Text& text,
                            const engine::UiRect& rect, float scale) {
  const std::vector<TextRun> runs = Runs(text, static_cast<float>(text.fontSize));
  TextLayout layout = LayoutText(fonts, runs, rect, scale, text.alignment, text.wrap);
  if (!text.bestFit || text.fontSize <= 1 || FitsIn(layout, rect)) return layout;
  // The largest size that fits, found without baking the sizes tried; the one found is
  // then laid out with its own glyphs, a size smaller should rounding still spill over.
  int lo = std::clamp(text.minFontSize, 1, text.fontSize), hi = text.fontSize - 1;
  int best = lo;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    if (FitsAtSize(fonts, text, runs, rect, scale, mid)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  const int smallest = std::clamp(text.minFontSize, 1, text.fontSize);
  for (int size = best;; --size) {
    const float k = static_cast<float>(size) / static_cast<float>(text.fontSize);
    layout = LayoutText(fonts, Scaled(runs, k), rect, scale, text.alignment, text.wrap);
    if (size <= smallest || FitsIn(layout, rect)) return layout;
  }
}

const TextLayout& TextLayoutCache::Get(FontLibrary& fonts, const engine::Text& text,
                                       const engine::UiRect& rect, float scale) {
  Entry& e = entries_[&text];
  e.used = true;
  const bool fresh = e.valid && e.atlasesDropped == fonts.atlasesDropped() && e.scale == scale &&
                     e.fontSize == text.fontSize && e.richText == text.richText &&
                     e.wrap == text.wrap && e.bestFit == text.bestFit &&
                     e.minFontSize == text.minFontSize && e.alignment == text.alignment &&
                     Same(e.color, text.color) && Same(e.rect, rect) && e.text == text.text;
  if (fresh) return e.layout;
  e.text = text.text;
  e.color = text.color;
  e.fontSize = text.fontSize;
  e.richText = text.richText;
  e.wrap = text.wrap;
  e.bestFit = text.bestFit;
  e.minFontSize = text.minFontSize;
  e.alignment = text.alignment;
  e.rect = rect;
  e.scale = scale;
  e.layout = LayoutTextWidget(fonts, text, rect, scale);
  e.atlasesDropped = fonts.atlasesDropped();
  e.valid = true;
  ++layoutsMade_;
  return e.layout;
}

void TextLayoutCache::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.used) {
      it = entries_.erase(it);
    } else {
      it->second.used = false;
      ++it;
    }
  }
}

}  // namespace desktop
