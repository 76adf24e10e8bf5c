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
  const TextLayout own = LayoutText(fonts, runs, wider, scale, text.alignment, text.wrap, false);
  const glm::vec2 needed = own.bounds.size() * k;
  return needed.x <= rect.size().x + 0.5f && needed.y <= rect.size().y + 0.5f;
}

std::vector<TextRun> Scaled(std::vector<TextRun> runs, float k) {
  for (TextRun& run : runs) run.size *= k;
  return runs;
}

// What does not fit goes from the start: the first lines, then the first characters of a
// line too wide, what is left moved to the rectangle's bottom and right edges.
void KeepEnd(TextLayout& layout, const engine::UiRect& rect) {
  const float raise = layout.bounds.size().y > rect.size().y + 0.5f
                          ? std::max(0.0f, rect.min.y - layout.bounds.min.y)
                          : 0.0f;
  std::vector<float> shift(layout.lines.size(), 0.0f);
  std::vector<bool> kept(layout.lines.size(), false);
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    engine::UiRect& l = layout.lines[i];
    l.min.y += raise;
    l.max.y += raise;
    kept[i] = l.max.y <= rect.max.y + 0.5f;
    if (l.max.x > rect.max.x + 0.5f) shift[i] = rect.max.x - l.max.x;
    l.min.x = std::max(l.min.x + shift[i], rect.min.x);
    l.max.x += shift[i];
  }
  std::vector<PlacedGlyph> glyphs;
  for (PlacedGlyph g : layout.glyphs) {
    const auto line = static_cast<std::size_t>(g.line);
    g.rect.min += glm::vec2(shift[line], raise);
    g.rect.max += glm::vec2(shift[line], raise);
    if (kept[line] && g.rect.min.x >= rect.min.x - 0.5f) glyphs.push_back(g);
  }
  layout.glyphs = std::move(glyphs);
  if (!layout.lines.empty()) layout.caret += glm::vec2(shift.back(), raise);
  bool any = false;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    if (!kept[i]) continue;
    const engine::UiRect& l = layout.lines[i];
    if (!any) layout.bounds = l;
    layout.bounds.min = glm::min(layout.bounds.min, l.min);
    layout.bounds.max = glm::max(layout.bounds.max, l.max);
    any = true;
  }
  if (!any) layout.bounds = {rect.min, rect.min};
}

// At the largest size from fontSize down to minFontSize that fits, its words kept whole.
TextLayout BestFit(FontLibrary& fonts, const engine::Text& text, const std::vector<TextRun>& runs,
                   const engine::UiRect& rect, float scale) {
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
    TextLayout layout =
        LayoutText(fonts, Scaled(runs, k), rect, scale, text.alignment, text.wrap, false);
    if (size <= smallest || FitsIn(layout, rect)) return layout;
  }
}

}  // namespace

bool FitsIn(const TextLayout& layout, const engine::UiRect& rect) {
  const glm::vec2 size = layout.bounds.size();
  return size.x <= rect.size().x + 0.5f && size.y <= rect.size().y + 0.5f;
}

TextLayout LayoutTextWidget(FontLibrary& fonts, const engine::Text& text,
                            const engine::UiRect& rect, float scale) {
  const std::vector<TextRun> runs = Runs(text, static_cast<float>(text.fontSize));
  TextLayout layout =
      LayoutText(fonts, runs, rect, scale, text.alignment, text.wrap, !text.bestFit);
  if (!FitsIn(layout, rect)) {
    if (text.bestFit && text.fontSize > 1) layout = BestFit(fonts, text, runs, rect, scale);
    if (text.showEnd && !FitsIn(layout, rect)) KeepEnd(layout, rect);
  }
  return layout;
}

const TextLayout& TextLayoutCache::Get(FontLibrary& fonts, const engine::Text& text,
                                       const engine::UiRect& rect, float scale) {
  Entry& e = entries_[&text];
  e.used = true;
  const bool fresh = e.valid && e.atlasesDropped == fonts.atlasesDropped() && e.scale == scale &&
                     e.fontSize == text.fontSize && e.richText == text.richText &&
                     e.wrap == text.wrap && e.bestFit == text.bestFit &&
                     e.minFontSize == text.minFontSize && e.showEnd == text.showEnd &&
                     e.alignment == text.alignment && Same(e.color, text.color) &&
                     Same(e.rect, rect) && e.text == text.text;
  if (fresh) return e.layout;
  e.text = text.text;
  e.color = text.color;
  e.fontSize = text.fontSize;
  e.richText = text.richText;
  e.wrap = text.wrap;
  e.bestFit = text.bestFit;
  e.minFontSize = text.minFontSize;
  e.showEnd = text.showEnd;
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
