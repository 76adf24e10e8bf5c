/*
 * Checks player-written text against the rules for its kind and words the first rule it breaks.
 * Both public functions read the text through one strict UTF-8 decoder. ShownTextProblem runs
 * Utf16Length over the whole text first, which proves the encoding and yields the length, then
 * decodes again to look at single characters, and only then applies the kind's bounds. So a text
 * with several problems gets one message, with encoding before characters and characters before
 * length.
 */
#include "protocol/shown_text.h"

#include <fmt/format.h>

#include <cstdint>

#include "protocol/limits.h"

namespace protocol {
namespace {

// The code point at `text[*pos]`, advancing `*pos` past it; nullopt for malformed UTF-8.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t* pos) {
  // Plain char may be signed; without the cast a byte such as 0xE2 would be negative and pass the
  // one-byte test below.
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  // The caller must pass a position inside the text: this byte is read before any bounds check.
  const std::uint8_t lead = byte(*pos);
  std::size_t length = 0;
  // The lead byte gives the top bits and each following byte adds six. E2 82 AC starts with 0x2,
  // becomes 0x82, then 0x20AC. `min` is the smallest value that needs this many bytes.
  char32_t cp = 0, min = 0;
  if (lead < 0x80) {
    length = 1, cp = lead;
  } else if ((lead & 0xe0) == 0xc0) {
    length = 2, cp = lead & 0x1f, min = 0x80;
  } else if ((lead & 0xf0) == 0xe0) {
    length = 3, cp = lead & 0x0f, min = 0x800;
  } else if ((lead & 0xf8) == 0xf0) {
    length = 4, cp = lead & 0x07, min = 0x10000;
  } else {
    return std::nullopt;
  }
  // Must come before the loop, which reads up to `length` bytes: a text ending in a lone 0xE2
  // claims three bytes and stops here.
  if (*pos + length > text.size()) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(*pos + i) & 0xc0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (byte(*pos + i) & 0x3f);
  }
  // C0 80 decodes to 0, below the two-byte minimum of 0x80, so an overlong spelling cannot stand
  // in for a shorter one.
  if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return std::nullopt;
  *pos += length;
  return cp;
}

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7f && cp <= 0x9f); }

// Reorders the text around it on screen.
bool IsDirection(char32_t cp) {
  return cp == 0x061c || cp == 0x200e || cp == 0x200f || (cp >= 0x202a && cp <= 0x202e) ||
         (cp >= 0x2066 && cp <= 0x2069);
}

// Takes no room: two names that look the same would differ.
bool IsInvisible(char32_t cp) {
  return (cp >= 0x200b && cp <= 0x200d) || cp == 0x2060 || cp == 0xfeff;
}

// A null `lengthMessage` switches the unit bounds off, and a `maxBytes` of 0 switches the byte cap
// off.
struct KindRule {
  const char* what;  // as the messages name it
  // Display and room names count UTF-16 units; the others are capped in bytes only.
  int minUnits = 0, maxUnits = 0;
  const char* lengthMessage = nullptr;
  std::size_t maxBytes = 0;
};

KindRule RuleOf(ShownText kind) {
  switch (kind) {
    case ShownText::kPlate: return {.what = "plate", .maxBytes = kMaxPlateBytes};
    case ShownText::kPlayerName: return {.what = "player name", .maxBytes = kMaxPlayerNameBytes};
    case ShownText::kDisplayName:
      return {.what = "display name",
              .minUnits = kMinNameUnits,
              .maxUnits = kMaxNameUnits,
              .lengthMessage = "display name must be more than 3 and less 10 words"};
    case ShownText::kRoomName:
      return {.what = "room name",
              .minUnits = kMinNameUnits,
              .maxUnits = kMaxNameUnits,
              .lengthMessage = "room name must be more than 3 and less 10 words"};
  }
  // Reached only by a value outside the enumerators; it sets no length limits, but the encoding
  // and character checks still apply.
  return {.what = "text"};
}

}  // namespace

std::optional<int> Utf16Length(std::string_view utf8) {
  int units = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const auto cp = NextCodePoint(utf8, &pos);
    if (!cp) return std::nullopt;
    units += *cp >= 0x10000 ? 2 : 1;
  }
  return units;
}

std::string ShownTextProblem(ShownText kind, std::string_view text) {
  const KindRule rule = RuleOf(kind);
  const auto units = Utf16Length(text);
  if (!units) return fmt::format("{} is not valid UTF-8 text", rule.what);
  for (std::size_t pos = 0; pos < text.size();) {
    // The unchecked dereference relies on Utf16Length having accepted these same bytes above.
    const char32_t cp = *NextCodePoint(text, &pos);
    const char* which = IsControl(cp)     ? "control"
                        : IsDirection(cp) ? "text direction"
                        : IsInvisible(cp) ? "invisible"
                                          : nullptr;
    if (which)
      return fmt::format("{} must not contain {} characters (U+{:04X})", rule.what, which,
                         static_cast<std::uint32_t>(cp));
  }
  if (rule.lengthMessage && (*units < rule.minUnits || *units > rule.maxUnits))
    return rule.lengthMessage;
  if (rule.maxBytes && text.size() > rule.maxBytes)
    return fmt::format("{} is longer than {} bytes", rule.what, rule.maxBytes);
  return {};
}

}  // namespace protocol
