/*
 * Turns bytes into base64 text and back, for both alphabets, through one shared encoder and one
 * shared decoder. The public functions pick the alphabet and deal with padding; the decoder itself
 * sees unpadded text. Both directions work on groups of three bytes and four characters, then
 * finish a shorter tail separately. Bad text gives nullopt, never a partial result.
 */
#include "codec/base64.h"

#include <array>
#include <type_traits>

namespace codec {
namespace {

constexpr char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrl[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// 0xFF for a character outside the alphabet: its high bit lets one test per group of four
// catch any of them.
using DecodeTable = std::array<std::uint8_t, 256>;
// Inverts an alphabet at compile time: in the standard one 'A' gives 0 and '+' gives 62, while '-'
// keeps 0xFF.
constexpr DecodeTable MakeDecodeTable(const char* alphabet) {
  DecodeTable table{};
  for (auto& value : table) value = 0xFF;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = std::uint8_t(i);
  return table;
}
constexpr DecodeTable kStandardDecode = MakeDecodeTable(kStandard);
constexpr DecodeTable kUrlDecode = MakeDecodeTable(kUrl);

std::string Encode(const std::uint8_t* p, std::size_t n, const char* alphabet, bool pad) {
  // The exact length is known up front, so the loop writes through a bare pointer. Four bytes take
  // 8 characters padded, or (16 + 2) / 3 = 6 without padding.
  std::string out(pad ? (n + 2) / 3 * 4 : (n * 4 + 2) / 3, '\0');
  char* o = out.data();
  for (; n >= 3; n -= 3, p += 3) {
    const std::uint32_t v = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    *o++ = alphabet[(v >> 18) & 63];
    *o++ = alphabet[(v >> 12) & 63];
    *o++ = alphabet[(v >> 6) & 63];
    *o++ = alphabet[v & 63];
  }
  // One leftover byte gives two characters and two give three; the unused low bits are zero, which
  // Decode insists on.
  if (n > 0) {
    const std::uint32_t v = (std::uint32_t{p[0]} << 16) | (n == 2 ? std::uint32_t{p[1]} << 8 : 0);
    *o++ = alphabet[(v >> 18) & 63];
    *o++ = alphabet[(v >> 12) & 63];
    if (n == 2) *o++ = alphabet[(v >> 6) & 63];
    if (pad)
      for (std::size_t i = n; i < 3; ++i) *o++ = '=';
  }
  return out;
}

// Unpadded text in `table`'s alphabet; `Bytes` is std::string or std::vector<std::uint8_t>.
template <class Bytes>
std::optional<Bytes> Decode(std::string_view text, const DecodeTable& table) {
  // A tail of two characters carries one byte and a tail of three carries two. A single character
  // holds 6 bits, too few for a byte.
  const std::size_t rest = text.size() % 4;
  if (rest == 1) return std::nullopt;
  Bytes out;
  out.resize(text.size() / 4 * 3 + (rest == 0 ? 0 : rest - 1));
  auto* o = out.data();
  using Byte = std::remove_reference_t<decltype(*o)>;
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  for (std::size_t g = text.size() / 4; g > 0; --g, in += 4) {
    // Values inside the alphabet stay below 64, so bit 7 of the combined value is set only by a
    // 0xFF entry.
    const std::uint8_t a = table[in[0]], b = table[in[1]], c = table[in[2]], d = table[in[3]];
    if ((a | b | c | d) & 0x80) return std::nullopt;
    const std::uint32_t v =
        (std::uint32_t{a} << 18) | (std::uint32_t{b} << 12) | (std::uint32_t{c} << 6) | d;
    *o++ = static_cast<Byte>(v >> 16);
    *o++ = static_cast<Byte>(v >> 8);
    *o++ = static_cast<Byte>(v);
  }
  if (rest == 0) return out;
  const std::uint8_t a = table[in[0]], b = table[in[1]], c = rest == 3 ? table[in[2]] : 0;
  if ((a | b | c) & 0x80) return std::nullopt;
  // "QQ" gives 16 and 16, so v is 0x410000 and the byte is 0x41. "QR" gives 0x411000, whose
  // leftover bits are not zero, and is refused.
  const std::uint32_t v =
      (std::uint32_t{a} << 18) | (std::uint32_t{b} << 12) | (std::uint32_t{c} << 6);
  // The bits below the last whole byte must be zero, or two texts would mean the same bytes.
  if ((v & (rest == 2 ? 0xFFFF : 0xFF)) != 0) return std::nullopt;
  *o++ = static_cast<Byte>(v >> 16);
  if (rest == 3) *o++ = static_cast<Byte>(v >> 8);
  return out;
}

}  // namespace

std::string EncodeBase64(std::span<const std::uint8_t> bytes) {
  return Encode(bytes.data(), bytes.size(), kStandard, true);
}

std::optional<std::vector<std::uint8_t>> DecodeBase64(std::string_view text) {
  // Checked before the padding is stripped, since afterwards a missing '=' could no longer be
  // noticed.
  if (text.size() % 4 != 0) return std::nullopt;
  // Up to two '=' make the last group whole; any other '=' fails as outside the alphabet.
  for (int i = 0; i < 2 && text.ends_with('='); ++i) text.remove_suffix(1);
  return Decode<std::vector<std::uint8_t>>(text, kStandardDecode);
}

std::string EncodeBase64Url(std::string_view bytes) {
  return Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), kUrl, false);
}

std::string EncodeBase64Url(std::span<const std::uint8_t> bytes) {
  return Encode(bytes.data(), bytes.size(), kUrl, false);
}

// Padded text fails here because '=' is not in the alphabet.
std::optional<std::string> DecodeBase64Url(std::string_view text) {
  return Decode<std::string>(text, kUrlDecode);
}

}  // namespace codec
