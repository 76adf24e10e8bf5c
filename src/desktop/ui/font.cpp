/*
 * Reads TrueType files into faces, bakes glyph atlases from them on demand and places styled text
 * as glyph quads. Load comes first; LayoutText then asks the library for an atlas per run, decodes
 * the run with NextCodepoint and looks its glyphs up in that atlas. Placed glyphs keep plain
 * pointers to atlases the library owns, so a layout is valid only while those atlases stay cached.
 * Evictions are therefore counted for holders of layouts and listed by id for the owner of the
 * textures.
 */
#include "desktop/ui/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/log.h"

namespace desktop {

// stb_truetype's font info points into the file's bytes and does not copy them, so both live
// together and the bytes must not change after stbtt_InitFont.
struct FontLibrary::Face {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

namespace {

constexpr const char* kRegularPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};
constexpr const char* kBoldPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
};
// Atlas evicts one entry when a new bake takes the cache past this count.
constexpr std::size_t kMaxAtlases = 40;

// Symbols the UI uses beyond Latin-1: bullets, ellipsis, arrows, check marks, stars.
constexpr int kExtraCodepoints[] = {0x2022, 0x2026, 0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D,
                                    0x20AC, 0x2190, 0x2191, 0x2192, 0x2193, 0x25B2, 0x25BC, 0x25C0,
                                    0x25B6, 0x2713, 0x2605, 0x2606, 0x221E, 0xFFFD};

std::unique_ptr<FontLibrary::Face> ReadFace(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  auto face = std::make_unique<FontLibrary::Face>();
  face->data.assign(std::istreambuf_iterator<char>(in), {});
  if (face->data.empty()) return nullptr;
  const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) return nullptr;
  return face;
}

// A given path is the only one tried: if it cannot be read the result is null, with no fall back
// to the usual paths.
std::unique_ptr<FontLibrary::Face> FirstFace(const std::filesystem::path& given,
                                             const char* const* paths, std::size_t count) {
  if (!given.empty()) return ReadFace(given);
  for (std::size_t i = 0; i < count; ++i)
    if (auto f = ReadFace(paths[i])) return f;
  return nullptr;
}

// Packs a fixed set of code points into a square coverage bitmap, doubling its side when they do
// not fit. The result is never null; when packing fails it is a one-pixel atlas without glyphs
// that still has its line metrics.
std::unique_ptr<GlyphAtlas> Bake(const stbtt_fontinfo& info, const std::vector<unsigned char>& data,
                                 bool bold, int px) {
  auto atlas = std::make_unique<GlyphAtlas>();
  atlas->pixelSize = px;
  atlas->bold = bold;
  // Em scaling matches the STBTT_POINT_SIZE used for packing below, so the line metrics and the
  // glyph boxes share one scale.
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(px));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  atlas->ascent = ascent * scale;
  atlas->descent = descent * scale;
  atlas->lineGap = gap * scale;

  std::vector<int> codepoints;
  for (int c = 32; c < 127; ++c) codepoints.push_back(c);
  for (int c = 160; c < 256; ++c) codepoints.push_back(c);
  codepoints.insert(codepoints.end(), std::begin(kExtraCodepoints), std::end(kExtraCodepoints));
  const int n = static_cast<int>(codepoints.size());
  // Small text reads better with horizontal oversampling.
  const int over = px < 28 ? 2 : 1;
  // Estimates a glyph's area with padding to choose the first side. At 24 px the cell is 39 x 33 =
  // 1287 pixels; 213 code points with 15% spare need about 315,000, so 512 squared is too small
  // and the side becomes 1024.
  const float cell = (px * 0.75f * over + 3) * (px * 1.25f + 3);
  int side = 64;
  while (static_cast<float>(side) * side < cell * n * 1.15f) side *= 2;
  std::vector<stbtt_packedchar> packed(n);
  for (int attempt = 0; attempt < 3; ++attempt, side *= 2) {
    atlas->width = side;
    atlas->height = side;
    // Cleared on every attempt, so nothing from a failed packing remains in the larger bitmap.
    atlas->coverage.assign(static_cast<std::size_t>(side) * side, 0);
    stbtt_pack_context ctx;
    if (!stbtt_PackBegin(&ctx, atlas->coverage.data(), side, side, 0, 1, nullptr)) break;
    stbtt_PackSetOversampling(&ctx, over, 1);
    stbtt_PackSetSkipMissingCodepoints(&ctx, 1);
    stbtt_pack_range range{};
    range.font_size = STBTT_POINT_SIZE(static_cast<float>(px));
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = n;
    range.chardata_for_range = packed.data();
    const int ok = stbtt_PackFontRanges(&ctx, data.data(), 0, &range, 1);
    stbtt_PackEnd(&ctx);
    if (!ok) continue;
    for (int i = 0; i < n; ++i) {
      const stbtt_packedchar& p = packed[i];
      // Index 0 is the face's missing glyph. Leaving such a code point out of the map lets Find
      // choose a substitute.
      if (stbtt_FindGlyphIndex(&info, codepoints[i]) == 0 && codepoints[i] != 32) continue;
      GlyphAtlas::Glyph g;
      g.x0 = p.xoff;
      g.y0 = p.yoff;
      g.x1 = p.xoff2;
      g.y1 = p.yoff2;
      // Texture coordinates are fractions of the side that succeeded, so they must be computed
      // after packing and not from the first estimate.
      g.u0 = p.x0 / static_cast<float>(side);
      g.v0 = p.y0 / static_cast<float>(side);
      g.u1 = p.x1 / static_cast<float>(side);
      g.v1 = p.y1 / static_cast<float>(side);
      g.advance = p.xadvance;
      atlas->glyphs[static_cast<std::uint32_t>(codepoints[i])] = g;
    }
    return atlas;
  }
  engine::log::Warning("cannot bake a {} px font atlas", px);
  atlas->width = atlas->height = 1;
  atlas->coverage.assign(1, 0);
  return atlas;
}

}  // namespace

// Falls back from the code point to U+FFFD, then to '?', and gives null when the atlas has none of
// them. The pointer is into this atlas and lives no longer than it.
const GlyphAtlas::Glyph* GlyphAtlas::Find(std::uint32_t cp) const {
  if (auto it = glyphs.find(cp); it != glyphs.end()) return &it->second;
  if (auto it = glyphs.find(0xFFFD); it != glyphs.end()) return &it->second;
  if (auto it = glyphs.find('?'); it != glyphs.end()) return &it->second;
  return nullptr;
}

FontLibrary::FontLibrary() = default;
FontLibrary::~FontLibrary() = default;

// Only the regular face is required; without a bold one, Atlas serves bold requests from the
// regular. Cached atlases are cleared because they were baked from the previous faces, so
// references to them end here.
bool FontLibrary::Load(std::string* error, const std::filesystem::path& regular,
                       const std::filesystem::path& bold) {
  regular_ = FirstFace(regular, kRegularPaths, std::size(kRegularPaths));
  bold_ = FirstFace(bold, kBoldPaths, std::size(kBoldPaths));
  atlases_.clear();
  if (!regular_) {
    if (error) *error = "no TrueType font found (the fonts-dejavu-core package provides it)";
    return false;
  }
  return true;
}

const GlyphAtlas& FontLibrary::Atlas(bool bold, int px) {
  px = std::clamp(px, 4, 256);
  // Changed before the lookup, so bold and regular requests share one cache entry when there is no
  // bold face.
  if (!bold_) bold = false;
  // Map references survive the erasing of other entries, so the slot stays valid through the
  // eviction below.
  auto& slot = atlases_[{bold, px}];
  if (!slot) {
    static const GlyphAtlas kEmpty{};
    if (!regular_) return kEmpty;
    const Face& face = bold ? *bold_ : *regular_;
    slot = Bake(face.info, face.data, bold, px);
    slot->id = nextId_++;
    if (atlases_.size() > kMaxAtlases) {
      // Drop the least recently used one (never the one just made).
      auto victim = atlases_.end();
      std::uint64_t oldest = ~0ull;
      for (auto it = atlases_.begin(); it != atlases_.end(); ++it) {
        if (it->second.get() == slot.get()) continue;
        const std::uint64_t use = lastUse_[it->second->id];
        if (use < oldest) oldest = use, victim = it;
      }
      if (victim != atlases_.end()) {
        // The id goes out through TakeDroppedAtlases so that its texture can be released, and the
        // counter tells holders of layouts that their glyph pointers may be stale.
        dropped_.push_back(victim->second->id);
        ++atlasesDropped_;
        lastUse_.erase(victim->second->id);
        atlases_.erase(victim);
      }
    }
  }
  // Stamped on cache hits as well as bakes; a larger number means a more recent use, which is what
  // the eviction compares.
  lastUse_[slot->id] = ++useCounter_;
  return *slot;
}

// Empties the list as it returns it, so an id is handed out once.
std::vector<std::uint64_t> FontLibrary::TakeDroppedAtlases() { return std::exchange(dropped_, {}); }

// Needs i below s.size(). The lead byte gives the length and the top bits, and each following byte
// adds six more: C3 A9 starts as 3 and becomes (3 << 6) | 29 hex = E9 hex, which is é.
std::uint32_t NextCodepoint(const std::string& s, std::size_t& i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  // A stray continuation byte or a sequence cut off by the end of the string consumes one byte, so
  // callers' loops always advance and decoding can resume at the next lead byte.
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k < len; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  i += len;
  return cp;
}

namespace {

struct Item {
  std::uint32_t cp;
  const GlyphAtlas* atlas;
  const GlyphAtlas::Glyph* glyph;  // null for a line break
  engine::Color color;
  float x = 0;  // pen position within its line
};

struct Line {
  std::size_t begin, end;  // items
  float width = 0, ascent = 0, descent = 0, gap = 0;
};

}  // namespace

// Works in three passes: decode the runs into items, split the items into lines while setting pen
// positions relative to the line start, then align the lines and emit quads. Item indices carry
// through all passes, so lines are just ranges of items.
TextLayout LayoutText(FontLibrary& fonts, const std::vector<TextRun>& runs,
                      const engine::UiRect& rect, float scale, engine::TextAnchor alignment,
                      bool wrap, bool breakWords) {
  TextLayout out;
  std::vector<Item> items;
  float baseAscent = 0, baseDescent = 0, baseGap = 0;  // for an empty text's caret
  for (const TextRun& run : runs) {
    const GlyphAtlas& atlas =
        fonts.Atlas(run.bold, static_cast<int>(std::lround(run.size * scale)));
    // Descent is negative, so the minimum picks the deepest one.
    baseAscent = std::max(baseAscent, atlas.ascent);
    baseDescent = std::min(baseDescent, atlas.descent);
    baseGap = std::max(baseGap, atlas.lineGap);
    for (std::size_t i = 0; i < run.text.size();) {
      const std::uint32_t cp = NextCodepoint(run.text, i);
      // Dropping carriage returns makes a CR LF pair a single line break.
      if (cp == '\r') continue;
      items.push_back({cp, &atlas, cp == '\n' ? nullptr : atlas.Find(cp), run.color});
    }
  }
  if (runs.empty()) {
    const GlyphAtlas& atlas = fonts.Atlas(false, static_cast<int>(std::lround(24 * scale)));
    baseAscent = atlas.ascent, baseDescent = atlas.descent, baseGap = atlas.lineGap;
  }

  // Break into lines: at '\n', and at the last space before the width runs out.
  const float maxWidth = rect.size().x;
  std::vector<Line> lines;
  Line line{0, 0};
  float pen = 0;
  std::size_t lastSpace = std::string::npos;
  // Closes the line at `end`, exclusive, and measures it from the pen positions, which must
  // already be set for its items.
  auto finish = [&](std::size_t end) {
    line.end = end;
    line.width = 0;
    for (std::size_t k = line.begin; k < end; ++k) {
      const Item& it = items[k];
      if (!it.glyph) continue;
      line.ascent = std::max(line.ascent, it.atlas->ascent);
      line.descent = std::min(line.descent, it.atlas->descent);
      line.gap = std::max(line.gap, it.atlas->lineGap);
      // Trailing spaces do not count for alignment.
      if (it.cp != ' ') line.width = std::max(line.width, it.x + it.glyph->advance);
    }
    // A line without glyphs takes the height of the runs' fonts, so blank lines keep their space
    // and an empty text still has a caret height.
    if (line.ascent == 0 && line.descent == 0) {
      line.ascent = baseAscent, line.descent = baseDescent, line.gap = baseGap;
    }
    lines.push_back(line);
  };
  for (std::size_t k = 0; k < items.size(); ++k) {
    Item& it = items[k];
    if (!it.glyph) {
      finish(k);
      line = Line{k + 1, 0};
      pen = 0;
      lastSpace = std::string::npos;
      continue;
    }
    // Spaces may hang past the edge without causing a break. The half pixel absorbs rounding in
    // the summed advances.
    const bool over = wrap && it.cp != ' ' && pen + it.glyph->advance > maxWidth + 0.5f;
    // With a width of 50 and advances of 10, "abc defg" overflows at 'e' (50 + 10). The line ends
    // after the space, 'd' is placed again at 0 and 'e' follows at 10; the first line measures 30,
    // without its trailing space.
    if (over && lastSpace != std::string::npos && lastSpace >= line.begin) {
      finish(lastSpace + 1);
      line = Line{lastSpace + 1, 0};
      // Re-place the word that moved down.
      pen = 0;
      for (std::size_t j = line.begin; j < k; ++j) {
        items[j].x = pen;
        pen += items[j].glyph ? items[j].glyph->advance : 0;
      }
      lastSpace = std::string::npos;
    } else if (over && breakWords && k > line.begin) {
      // A word wider than the line: the rest of it goes on the next.
      finish(k);
      line = Line{k, 0};
      pen = 0;
      lastSpace = std::string::npos;
    }
    it.x = pen;
    pen += it.glyph->advance;
    if (it.cp == ' ') lastSpace = k;
  }
  // Runs even with no items, so there is at least one line for the caret to stand on.
  finish(items.size());

  float total = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    // The gap counts between lines only, so a last line's gap does not push the block off centre.
    total += l.ascent - l.descent + (i + 1 < lines.size() ? l.gap : 0);
  }
  using A = engine::TextAnchor;
  const int col =
      (alignment == A::UpperLeft || alignment == A::MiddleLeft || alignment == A::LowerLeft) ? 0
      : (alignment == A::UpperRight || alignment == A::MiddleRight || alignment == A::LowerRight)
          ? 2
          : 1;
  const int row =
      (alignment == A::UpperLeft || alignment == A::UpperCenter || alignment == A::UpperRight) ? 0
      : (alignment == A::LowerLeft || alignment == A::LowerCenter || alignment == A::LowerRight)
          ? 2
          : 1;
  // The screen's y goes up, so the block hangs down from `top`: 40 pixels of text centred in a
  // rectangle from 0 to 100 start at 50 + 20 = 70.
  float top = row == 0   ? rect.max.y
              : row == 2 ? rect.min.y + total
                         : rect.center().y + total * 0.5f;
  top = std::round(top);
  // The x range starts inside out, right edge as minimum and left as maximum, so the first line
  // can pull both ends to its own.
  out.bounds = {{rect.max.x, top - total}, {rect.min.x, top}};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    const float baseline = std::round(top - l.ascent);
    float x0 = col == 0   ? rect.min.x
               : col == 2 ? rect.max.x - l.width
                          : rect.center().x - l.width * 0.5f;
    x0 = std::round(x0);
    out.bounds.min.x = std::min(out.bounds.min.x, x0);
    out.bounds.max.x = std::max(out.bounds.max.x, x0 + l.width);
    const int lineIndex = static_cast<int>(out.lines.size());
    out.lines.push_back({{x0, top - (l.ascent - l.descent)}, {x0 + l.width, top}});
    float end = x0;
    for (std::size_t k = l.begin; k < l.end; ++k) {
      const Item& it = items[k];
      if (!it.glyph) continue;
      const auto& g = *it.glyph;
      // Advanced before spaces are skipped, so the caret moves past a trailing space although no
      // quad is made for it.
      end = x0 + it.x + g.advance;
      if (it.cp == ' ' || g.x1 <= g.x0) continue;
      PlacedGlyph p;
      // Glyph offsets go down and the screen goes up, so the ends swap: with the baseline at 100,
      // offsets -12 to 3 become 97 to 112.
      p.rect.min = {x0 + it.x + g.x0, baseline - g.y1};
      p.rect.max = {x0 + it.x + g.x1, baseline - g.y0};
      p.u0 = g.u0, p.v0 = g.v0, p.u1 = g.u1, p.v1 = g.v1;
      p.color = it.color;
      p.atlas = it.atlas;
      p.line = lineIndex;
      out.glyphs.push_back(p);
    }
    if (i + 1 == lines.size()) {
      out.caret = {l.end > l.begin ? end : x0, baseline};
      out.caretHeight = l.ascent - l.descent;
    }
    top -= l.ascent - l.descent + l.gap;
  }
  if (out.bounds.min.x > out.bounds.max.x) out.bounds.min.x = out.bounds.max.x = out.caret.x;
  return out;
}

}  // namespace desktop
