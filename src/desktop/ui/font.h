#pragma once
// TrueType text through stb_truetype: glyph atlases baked per face and pixel size on
// first use, and the layout of styled runs into a rectangle (wrapping, alignment).
// CPU only; the UI renderer uploads the atlases.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "desktop/ui/rich_text.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"

namespace desktop {

struct GlyphAtlas {
  struct Glyph {
    // Offsets of the glyph's box from the pen on the baseline, pixels, y down.
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;  // v0 is the top of the glyph in the atlas
    float advance;
  };
  int pixelSize = 0;
  bool bold = false;
  int width = 0, height = 0;
  std::vector<std::uint8_t> coverage;  // one byte a pixel, row 0 at the top
  std::unordered_map<std::uint32_t, Glyph> glyphs;
  float ascent = 0, descent = 0, lineGap = 0;  // pixels; descent is negative
  std::uint64_t id = 0;                        // unique for the atlas's lifetime

  const Glyph* Find(std::uint32_t codepoint) const;
};

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  // Loads the regular and bold faces (the first found of the usual Debian paths, or
  // the files given). False with a reason when no regular face can be read.
  bool Load(std::string* error, const std::filesystem::path& regular = {},
            const std::filesystem::path& bold = {});

  // The atlas of a face at a pixel size (clamped to 4..256), baked on first use. The
  // least recently used atlases are dropped past a few dozen.
  const GlyphAtlas& Atlas(bool bold, int pixelSize);
  // Atlases baked or dropped since the last call: the renderer drops their textures.
  std::vector<std::uint64_t> TakeDroppedAtlases();
  // How many atlases were ever dropped: a layout made before this changed may point
  // into a dropped atlas.
  std::uint64_t atlasesDropped() const { return atlasesDropped_; }

  struct Face;

 private:
  std::unique_ptr<Face> regular_, bold_;
  std::map<std::pair<bool, int>, std::unique_ptr<GlyphAtlas>> atlases_;
  std::map<std::uint64_t, std::uint64_t> lastUse_;  // atlas id -> use counter
  std::vector<std::uint64_t> dropped_;
  std::uint64_t nextId_ = 1, useCounter_ = 0, atlasesDropped_ = 0;
};

struct PlacedGlyph {
  engine::UiRect rect;  // screen pixels, y up
  float u0, v0, u1, v1;
  engine::Color color;
  const GlyphAtlas* atlas;
  int line = 0;  // index into TextLayout::lines
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  engine::UiRect bounds;              // the laid-out lines
  std::vector<engine::UiRect> lines;  // each line's box: its pen's run and line height
  // Where a caret after the last character stands: x, the baseline and line height.
  glm::vec2 caret{0.0f};
  float caretHeight = 0;
};

// Lays `runs` out in `rect` (screen pixels); run sizes are canvas units, times `scale`.
// Lines wrap at spaces when wider than the rectangle (with `breakWords`, a word wider
// than a whole line breaks where the line runs out), and break at '\n'.
TextLayout LayoutText(FontLibrary& fonts, const std::vector<TextRun>& runs,
                      const engine::UiRect& rect, float scale, engine::TextAnchor alignment,
                      bool wrap = true, bool breakWords = false);

// Decodes one UTF-8 code point at `i`, advancing it; bad bytes read as U+FFFD.
std::uint32_t NextCodepoint(const std::string& s, std::size_t& i);

}  // namespace desktop
