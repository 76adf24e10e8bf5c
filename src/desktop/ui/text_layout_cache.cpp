#include "desktop/ui/text_layout_cache.h"

#include "desktop/ui/rich_text.h"

namespace desktop {
namespace {

bool Same(const engine::Color& a, const engine::Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

bool Same(const engine::UiRect& a, const engine::UiRect& b) {
  return a.min == b.min && a.max == b.max;
}

}  // namespace

const TextLayout& TextLayoutCache::Get(FontLibrary& fonts, const engine::Text& text,
                                       const engine::UiRect& rect, float scale) {
  Entry& e = entries_[&text];
  e.used = true;
  const bool fresh = e.valid && e.atlasesDropped == fonts.atlasesDropped() && e.scale == scale &&
                     e.fontSize == text.fontSize && e.richText == text.richText &&
                     e.alignment == text.alignment && Same(e.color, text.color) &&
                     Same(e.rect, rect) && e.text == text.text;
  if (fresh) return e.layout;
  e.text = text.text;
  e.color = text.color;
  e.fontSize = text.fontSize;
  e.richText = text.richText;
  e.alignment = text.alignment;
  e.rect = rect;
  e.scale = scale;
  e.layout = LayoutText(
      fonts, ParseRichText(text.text, text.color, static_cast<float>(text.fontSize), text.richText),
      rect, scale, text.alignment);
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
