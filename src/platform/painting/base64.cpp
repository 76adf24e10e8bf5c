/*
 * Converts bytes to Base64 text and back, three bytes to four characters, through a 24-bit value.
 * Encoding reads the alphabet by index, and decoding uses the reverse table built from it at
 * compile time. The decoder handles the last group apart, since only that one may hold padding.
 */
#include "platform/painting/base64.h"

#include <array>

namespace platform::painting {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Valid entries are 0 to 63, so the high bit marks only invalid ones.
constexpr std::uint8_t kInvalid = 0xFF;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
  std::array<std::uint8_t, 256> table{};
  for (auto& v : table) v = kInvalid;
  for (int i = 0; i < 64; ++i)
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
  return table;
}
constexpr auto kDecode = MakeDecodeTable();

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.resize((bytes.size() + 2) / 3 * 4);
  char* o = out.data();
  const std::uint8_t* p = bytes.data();
  std::size_t n = bytes.size();
  for (; n >= 3; n -= 3, p += 3) {
    const std::uint32_t v = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    *o++ = kAlphabet[(v >> 18) & 63];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = kAlphabet[(v >> 6) & 63];
    *o++ = kAlphabet[v & 63];
  }
  // One byte left fills two characters, the second padded with four zero bits.
  if (n == 1) {
    const std::uint32_t v = std::uint32_t{p[0]} << 16;
    *o++ = kAlphabet[(v >> 18) & 63];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = '=';
    *o++ = '=';
  } else if (n == 2) {
    const std::uint32_t v = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8);
    *o++ = kAlphabet[(v >> 18) & 63];
    *o++ = kAlphabet[(v >> 12) & 63];
    *o++ = kAlphabet[(v >> 6) & 63];
    *o++ = '=';
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<std::uint8_t> out;
  if (text.empty()) return out;

  std::size_t pad = 0;
  // The text has at least four characters here, so looking two back stays inside it.
  if (text.back() == '=') pad = text[text.size() - 2] == '=' ? 2 : 1;
  out.resize(text.size() / 4 * 3 - pad);

  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  std::uint8_t* o = out.data();
  // Every group but the last is four alphabet characters; OR-ing the table values
  // lets one test per group catch any invalid character (0xFF has the high bit).
  const std::size_t full_groups = text.size() / 4 - 1;
  for (std::size_t g = 0; g < full_groups; ++g, in += 4) {
    const std::uint8_t a = kDecode[in[0]], b = kDecode[in[1]], c = kDecode[in[2]],
                       d = kDecode[in[3]];
    if ((a | b | c | d) & 0x80) return std::nullopt;
    const std::uint32_t v =
        (std::uint32_t{a} << 18) | (std::uint32_t{b} << 12) | (std::uint32_t{c} << 6) | d;
    *o++ = static_cast<std::uint8_t>(v >> 16);
    *o++ = static_cast<std::uint8_t>(v >> 8);
    *o++ = static_cast<std::uint8_t>(v);
  }

  // Padding counts as zero bits only where pad found it; any other '=' is invalid in the table.
  const std::uint8_t a = kDecode[in[0]], b = kDecode[in[1]];
  const std::uint8_t c = pad >= 2 ? 0 : kDecode[in[2]];
  const std::uint8_t d = pad >= 1 ? 0 : kDecode[in[3]];
  if ((a | b | c | d) & 0x80) return std::nullopt;
  // "TQ==" gives 0x4D0000 and so the byte 0x4D; "TR==" gives 0x4D1000 and is refused for its stray
  // bit.
  const std::uint32_t v =
      (std::uint32_t{a} << 18) | (std::uint32_t{b} << 12) | (std::uint32_t{c} << 6) | d;
  // The bits below the last whole byte must be zero, or two texts would mean the same bytes.
  if (pad == 2 && (v & 0xFFFF) != 0) return std::nullopt;
  if (pad == 1 && (v & 0xFF) != 0) return std::nullopt;
  *o++ = static_cast<std::uint8_t>(v >> 16);
  if (pad < 2) *o++ = static_cast<std::uint8_t>(v >> 8);
  if (pad < 1) *o++ = static_cast<std::uint8_t>(v);
  return out;
}

}  // namespace platform::painting
