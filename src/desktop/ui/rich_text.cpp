/*
 * Turns marked-up text into styled runs in one left-to-right pass. Plain stretches go out in the
 * current style; an opening tag saves that style on a stack and switches to a changed copy, and
 * the matching closing tag brings the saved one back. Tag values pass through small parsers that
 * answer nullopt on bad input, and the scan then puts out the tag's own characters as text.
 */
#include "desktop/ui/rich_text.h"

#include <charconv>
#include <optional>

namespace desktop {
namespace {

struct Style {
  engine::Color color;
  float size;
  bool bold;
};

std::optional<int> Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// Takes the value bare or inside one pair of double quotes. Names are compared exactly, so "Red"
// is not found.
std::optional<engine::Color> ParseColor(std::string_view v) {
  if (!v.empty() && v.front() == '"' && v.size() >= 2 && v.back() == '"')
    v = v.substr(1, v.size() - 2);
  if (!v.empty() && v[0] == '#') {
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8 && v.size() != 3 && v.size() != 4) return std::nullopt;
    const bool shortForm = v.size() <= 4;
    // Alpha starts at 1, so the 3 and 6 digit forms come out opaque.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < (shortForm ? v.size() : v.size() / 2); ++i) {
      int value = 0;
      if (shortForm) {
        auto h = Hex(v[i]);
        if (!h) return std::nullopt;
        // A single digit stands for the doubled pair: 8 gives 8 * 17 = 136, the same as 88 read as
        // 8 * 16 + 8.
        value = *h * 17;
      } else {
        auto hi = Hex(v[2 * i]), lo = Hex(v[2 * i + 1]);
        if (!hi || !lo) return std::nullopt;
        value = *hi * 16 + *lo;
      }
      c[i] = value / 255.0f;
    }
    return engine::Color{c[0], c[1], c[2], c[3]};
  }
  struct Named {
    std::string_view name;
    engine::Color color;
  };
  static constexpr Named kNames[] = {
      {"white", engine::Color::white()}, {"black", engine::Color::black()},
      {"red", engine::Color::red()},     {"green", {0, 0.5f, 0, 1}},
      {"blue", engine::Color::blue()},   {"yellow", {1, 1, 0, 1}},
      {"orange", {1, 0.65f, 0, 1}},      {"grey", engine::Color::gray()},
      {"gray", engine::Color::gray()},   {"cyan", {0, 1, 1, 1}},
      {"magenta", {1, 0, 1, 1}},         {"lime", {0, 1, 0, 1}},
  };
  for (const auto& n : kNames)
    if (n.name == v) return n.color;
  return std::nullopt;
}

std::optional<float> ParseSize(std::string_view v) {
  float f = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
  // The number must fill the whole value, so "24px" is refused, as are 0 and 1001.
  if (ec != std::errc() || p != v.data() + v.size() || f <= 0 || f > 1000) return std::nullopt;
  return f;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const engine::Color& color, float size,
                                   bool richText) {
  std::vector<TextRun> runs;
  std::vector<std::pair<std::string, Style>> stack;  // open tags with the style before them
  Style style{color, size, false};
  // Empty pieces are dropped so that adjacent tags leave no empty runs. Comparing with the last
  // run also joins text across a tag that changes nothing visible, such as i.
  auto emit = [&](std::string_view s) {
    if (s.empty()) return;
    if (!runs.empty() && runs.back().color == style.color && runs.back().size == style.size &&
        runs.back().bold == style.bold)
      runs.back().text += s;
    else
      runs.push_back({std::string(s), style.color, style.size, style.bold});
  };
  if (!richText) {
    emit(text);
    return runs;
  }
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find('<', i);
    if (open == std::string_view::npos) {
      emit(text.substr(i));
      break;
    }
    emit(text.substr(i, open - i));
    const std::size_t close = text.find('>', open);
    // With no '>' left, no later tag can be complete either, so the rest goes out as text and the
    // scan ends.
    if (close == std::string_view::npos) {
      emit(text.substr(open));
      break;
    }
    const std::string_view tag = text.substr(open + 1, close - open - 1);
    bool understood = false;
    if (!tag.empty() && tag[0] == '/') {
      const std::string_view name = tag.substr(1);
      // Only the innermost open tag can be closed. After b then i, a closing b is shown as text
      // and both stay open. Tags never closed simply last to the end.
      if (!stack.empty() && stack.back().first == name) {
        style = stack.back().second;
        stack.pop_back();
        understood = true;
      }
    } else {
      // Without '=' the position is npos, and substr then takes the whole tag as the name.
      const std::size_t eq = tag.find('=');
      const std::string_view name = tag.substr(0, eq);
      const std::string_view value =
          eq == std::string_view::npos ? std::string_view{} : tag.substr(eq + 1);
      Style next = style;
      if (name == "b" && eq == std::string_view::npos) {
        next.bold = true;
        understood = true;
      } else if (name == "i" && eq == std::string_view::npos) {
        understood = true;  // no italic face: shown upright
      } else if (name == "color") {
        if (auto c = ParseColor(value)) {
          // Multiplied by the widget's own alpha, not the enclosing tag's, so a widget faded to
          // 0.5 shows an opaque tag colour at 0.5 and nested tags do not fade twice.
          next.color = {c->r, c->g, c->b, c->a * color.a};
          understood = true;
        }
      } else if (name == "size") {
        if (auto s = ParseSize(value)) {
          next.size = *s;
          understood = true;
        }
      }
      if (understood) {
        stack.emplace_back(std::string(name), style);
        style = next;
      }
    }
    if (!understood) emit(text.substr(open, close - open + 1));
    i = close + 1;
  }
  return runs;
}

}  // namespace desktop
