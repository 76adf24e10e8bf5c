#pragma once
// The markup of Text widgets: <color=#RRGGBB[AA]> or <color=name>, <size=N>, <b>, <i>,
// each closed by its </tag>. A tag that is not one of these, or is malformed, is shown
// as written, so a stray '<' in a player's name stays visible.
#include <string>
#include <string_view>
#include <vector>

#include "engine/color.h"

namespace desktop {

struct TextRun {
  std::string text;  // UTF-8, may hold '\n'
  engine::Color color;
  float size = 24;  // canvas units
  bool bold = false;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Splits `text` into runs of one style; neighbouring runs of the same style are merged.
// Without rich text the whole text is one run.
std::vector<TextRun> ParseRichText(std::string_view text, const engine::Color& color, float size,
                                   bool richText = true);

}  // namespace desktop
