/*
 * Converts between bytes and base64url text. Both directions push input into a bit buffer from the
 * right and take output from its top, with bitCount telling how many low bits are still unused.
 */
#include "server/identity/base64url.h"

#include <array>
#include <cstdint>

namespace server::identity {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Built at compile time as the inverse of the alphabet. Characters outside it, padding included,
// stay -1, which the decoder refuses.
constexpr std::array<std::int8_t, 256> MakeDecodeTable() {
  std::array<std::int8_t, 256> table{};
  for (auto& entry : table) entry = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
  return table;
}
constexpr std::array<std::int8_t, 256> kDecode = MakeDecodeTable();

}  // namespace

std::optional<std::string> DecodeBase64Url(std::string_view text) {
  // One leftover character carries only 6 bits: never a whole byte.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string bytes;
  bytes.reserve(text.size() * 3 / 4);
  std::uint32_t bits = 0;
  int bitCount = 0;
  for (char c : text) {
    // The cast matters where char is signed: a byte above 127 would otherwise index before the
    // table.
    const std::int8_t value = kDecode[static_cast<unsigned char>(c)];
    if (value < 0) return std::nullopt;
    // Old bits shifted off the top have already been written out. For "QQ", 16 and 16 make 1040;
    // shifting right by 4 gives 65, "A", and leaves four zero bits.
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    bitCount += 6;
    if (bitCount >= 8) {
      bitCount -= 8;
      bytes.push_back(static_cast<char>((bits >> bitCount) & 0xFF));
    }
  }
  // Leftover bits must be zero: "AB" and "AC" may not both decode to the same byte.
  if ((bits & ((1u << bitCount) - 1)) != 0) return std::nullopt;
  return bytes;
}

std::string EncodeBase64Url(std::string_view bytes) {
  std::string text;
  text.reserve((bytes.size() * 4 + 2) / 3);
  std::uint32_t bits = 0;
  int bitCount = 0;
  for (char c : bytes) {
    bits = (bits << 8) | static_cast<unsigned char>(c);
    bitCount += 8;
    while (bitCount >= 6) {
      bitCount -= 6;
      text.push_back(kAlphabet[(bits >> bitCount) & 0x3F]);
    }
  }
  // Pads the last bits with zeros on the right, as the decoder requires: "A" leaves two bits, 01,
  // which become 010000, so the text is "QQ".
  if (bitCount > 0) text.push_back(kAlphabet[(bits << (6 - bitCount)) & 0x3F]);
  return text;
}

}  // namespace server::identity
