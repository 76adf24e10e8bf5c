/*
 * Converts store values to text and back, and compares them in two ways. Formatting visits the
 * variant and escapes strings; parsing picks a type from the literal's opening characters or
 * digits, then requires the whole text to fit that type. One comparison is tolerant, for scripts'
 * expectations, the other exact to the bit.
 */
#include "core/store_value.h"

#include <fmt/format.h>

#include <bit>
#include <charconv>
#include <cmath>

namespace gravelon {
namespace {

constexpr float kMatchTolerance = 1e-4f;

bool FloatsMatch(float stored, float expected) {
  // NaN is settled first, because every comparison with it below would be false.
  if (std::isnan(stored) || std::isnan(expected)) return std::isnan(stored) && std::isnan(expected);
  // The equality test is needed for infinities: inf - inf is NaN, which fails the tolerance check.
  return stored == expected || std::fabs(stored - expected) <= kMatchTolerance;
}

bool SameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Undoes EscapeText and the quotes around it. An unknown escape rejects the whole literal instead
// of being kept as text.
std::optional<std::string> ParseQuoted(std::string_view text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
  text = text.substr(1, text.size() - 2);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') return std::nullopt;  // an unescaped quote ends the string early
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    // A backslash with nothing after it inside the quotes is refused, as in "abc\".
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '"': out.push_back('"'); break;
      case '\\': out.push_back('\\'); break;
      case 'n': out.push_back('\n'); break;
      case 't': out.push_back('\t'); break;
      case 'r': out.push_back('\r'); break;
      case 'x': {
        // Here i is at the x, so both digits must lie at i + 1 and i + 2; \x1b gives 1 * 16 + 11 =
        // 27.
        if (i + 2 >= text.size()) return std::nullopt;
        int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        break;
      }
      default: return std::nullopt;
    }
  }
  return out;
}

std::optional<float> ParseFloat(std::string_view text) {
  float value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing characters are refused too: "0.5f" parses as 0.5 but stops before the f.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::optional<engine::Color> ParseColor(std::string_view text) {
  constexpr std::string_view kOpen = "RGBA(";
  if (!text.starts_with(kOpen) || !text.ends_with(')')) return std::nullopt;
  text = text.substr(kOpen.size(), text.size() - kOpen.size() - 1);
  float channels[4];
  for (int i = 0; i < 4; ++i) {
    auto comma = text.find(',');
    // A comma must follow each of the first three channels and none the fourth, so three or five
    // channels both fail here.
    if ((comma == std::string_view::npos) != (i == 3)) return std::nullopt;
    auto channel = ParseFloat(Trim(text.substr(0, comma)));
    if (!channel) return std::nullopt;
    channels[i] = *channel;
    if (i < 3) text.remove_prefix(comma + 1);
  }
  return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

// An optional minus and at least one digit; "-" alone, "1.0" and "1e3" are not integral.
bool LooksIntegral(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

std::string_view TypeName(const StoreValue& value) {
  static constexpr std::string_view kNames[] = {"int", "float", "bool", "string", "color"};
  // The names must stay in the order of StoreValue's alternatives, as the index picks them.
  return kNames[value.index()];
}

std::string FormatFloat(float value) { return fmt::format("{}", value); }

std::string EscapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Unsigned, so that bytes from 0x80 up, such as UTF-8 sequences, don't compare below 0x20
    // where char is signed.
    auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        if (byte < 0x20 || byte == 0x7f)
          out += fmt::format("\\x{:02x}", byte);
        else
          out.push_back(c);
    }
  }
  return out;
}

std::string FormatValue(const StoreValue& value) {
  struct Formatter {
    std::string operator()(std::int32_t v) const { return fmt::format("{}", v); }
    std::string operator()(float v) const { return FormatFloat(v); }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(const std::string& v) const { return "\"" + EscapeText(v) + "\""; }
    std::string operator()(const engine::Color& c) const {
      return fmt::format("RGBA({}, {}, {}, {})", c.r, c.g, c.b, c.a);
    }
  };
  return std::visit(Formatter{}, value);
}

std::optional<StoreValue> ParseLiteral(std::string_view literal) {
  if (literal == "true") return StoreValue{true};
  if (literal == "false") return StoreValue{false};
  if (literal.starts_with('"')) {
    if (auto text = ParseQuoted(literal)) return StoreValue{std::move(*text)};
    return std::nullopt;
  }
  if (literal.starts_with("RGBA(")) {
    if (auto color = ParseColor(literal)) return StoreValue{*color};
    return std::nullopt;
  }
  // Integral text is settled as an int: 2147483648 overflows int32 and gives nullopt, with no
  // second try as a float.
  if (LooksIntegral(literal)) {
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
    if (ec != std::errc() || end != literal.data() + literal.size()) return std::nullopt;
    return StoreValue{value};
  }
  if (auto value = ParseFloat(literal)) return StoreValue{*value};
  return std::nullopt;
}

bool ValuesMatch(const StoreValue& stored, const StoreValue& expected) {
  if (const auto* f = std::get_if<float>(&stored)) {
    if (const auto* e = std::get_if<float>(&expected)) return FloatsMatch(*f, *e);
    // FormatFloat writes 1.0f as "1", which parses as an int, so a float must accept one. The
    // reverse doesn't hold: a stored int 1 doesn't match the literal 1.0.
    if (const auto* i = std::get_if<std::int32_t>(&expected))
      return FloatsMatch(*f, static_cast<float>(*i));
    return false;
  }
  if (const auto* c = std::get_if<engine::Color>(&stored)) {
    const auto* e = std::get_if<engine::Color>(&expected);
    return e && FloatsMatch(c->r, e->r) && FloatsMatch(c->g, e->g) && FloatsMatch(c->b, e->b) &&
           FloatsMatch(c->a, e->a);
  }
  return stored == expected;
}

bool SameValue(const StoreValue& a, const StoreValue& b) {
  // Equal indexes make the std::get calls below valid, and keep int 1 distinct from float 1.
  if (a.index() != b.index()) return false;
  if (const auto* f = std::get_if<float>(&a)) return SameBits(*f, std::get<float>(b));
  if (const auto* c = std::get_if<engine::Color>(&a)) {
    const auto& d = std::get<engine::Color>(b);
    return SameBits(c->r, d.r) && SameBits(c->g, d.g) && SameBits(c->b, d.b) && SameBits(c->a, d.a);
  }
  // Only int, bool and string get here, where plain equality is already exact.
  return a == b;
}

}  // namespace gravelon
