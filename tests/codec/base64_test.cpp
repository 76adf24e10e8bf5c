/*
 * Checks standard and URL-safe Base64 in both directions, first with fixed pairs, then with
 * generated bytes, then with malformed text. The standard form is padded and decodes to bytes; the
 * URL form has no padding, encodes bytes or a string and decodes to a string. Decoding gives an
 * empty optional for bad text, and both decoders are strict: of several spellings that would yield
 * the same bytes, just the one the encoder writes is accepted.
 */
#include "codec/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace codec {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }
std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(Base64, EncodesAndDecodesKnownVectorsInBothAlphabets) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::string standard;  // padded
    std::string url;       // unpadded
  };
  // Worked through for "f", 0x66: its bits 01100110 split into 011001 and 10, the latter filled up
  // to 100000. That is 25 and 32, so Z and g, and two pad characters complete the group of four.
  const Case cases[] = {
      {Bytes(""), "", ""},
      {Bytes("f"), "Zg==", "Zg"},
      {Bytes("fo"), "Zm8=", "Zm8"},
      {Bytes("foo"), "Zm9v", "Zm9v"},
      {Bytes("foob"), "Zm9vYg==", "Zm9vYg"},
      {Bytes("fooba"), "Zm9vYmE=", "Zm9vYmE"},
      {Bytes("foobar"), "Zm9vYmFy", "Zm9vYmFy"},
      // The two characters beyond letters and digits, where the alphabets differ.
      {{0xFB, 0xEF, 0xBE}, "++++", "----"},
      {{0xFF, 0xFF, 0xFF}, "////", "____"},
      {{0xFB, 0xFF}, "+/8=", "-_8"},
      {{0xFF, 0xEF}, "/+8=", "_-8"},
      {{0x00, 0x00, 0x00}, "AAAA", "AAAA"},
      {{0x41}, "QQ==", "QQ"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeBase64(c.bytes), c.standard);
    EXPECT_EQ(DecodeBase64(c.standard), c.bytes) << c.standard;
    EXPECT_EQ(EncodeBase64Url(c.bytes), c.url);
    // The string overload must agree with the one for bytes.
    EXPECT_EQ(EncodeBase64Url(Text(c.bytes)), c.url);
    EXPECT_EQ(DecodeBase64Url(c.url), Text(c.bytes)) << c.url;
  }
}

TEST(Base64, RoundTripsEveryByteValueAtEveryTailLength) {
  // The sizes leave remainders 0, 1 and 2 when divided by three, so each kind of tail occurs.
  for (std::size_t size : {1u, 2u, 3u, 254u, 255u, 256u, 257u, 1000u}) {
    std::vector<std::uint8_t> bytes(size);
    // 151 is odd, so 256 successive values of i give 256 different bytes. Sizes from 256 up
    // therefore contain every byte value.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 151 + 7);
    const std::string text = EncodeBase64(bytes);
    // Each started group of three bytes takes four characters: 1 byte gives 4, and 257 bytes give
    // 86 groups or 344.
    EXPECT_EQ(text.size(), (size + 2) / 3 * 4);
    EXPECT_EQ(DecodeBase64(text), bytes) << size;
  }
}

TEST(Base64Url, RoundTripsEveryLengthAndByte) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) {
    // One byte is added per turn, so the lengths 1 to 300 are all tried; the odd factor again
    // brings in every byte value.
    bytes.push_back(static_cast<char>(i * 37));
    const std::string text = EncodeBase64Url(bytes);
    ASSERT_EQ(text.find_first_of("+/="), std::string::npos);
    // Without padding the length is 4n/3 rounded up: 1 byte gives 2 characters, 2 give 3 and 3
    // give 4.
    ASSERT_EQ(text.size(), (bytes.size() * 4 + 2) / 3);
    ASSERT_EQ(DecodeBase64Url(text), bytes) << "length " << bytes.size();
  }
}

TEST(Base64, RejectsMalformedText) {
  // The case with a NUL passes its length, as a plain literal would end at the NUL and leave "Zm".
  const std::string cases[] = {
      "Zg",          // no padding
      "Zg=",         // length not a multiple of four
      "Zm9vY",       // likewise
      "Zg===",       // too much padding
      "Z===",        // three pad characters in a group
      "====",        // padding only
      "=Zg=",        // padding at the start
      "Zm=v",        // padding inside a group
      "Zg==Zm9v",    // padding before the end
      "Zh==",        // unused bits set (would also read as "f")
      "Zm9=",        // likewise with one pad
      "Zm9v YmFy",   // space
      "Zm9vYmFy\n",  // trailing newline
      "Zm9-",        // URL-safe alphabet
      "Zm9_",       std::string("Zm\0v", 4),
      "Zm\xC3\xA9",  // non-ASCII
  };
  for (const auto& text : cases) EXPECT_FALSE(DecodeBase64(text).has_value()) << '"' << text << '"';
}

TEST(Base64Url, RefusesEverySpellingButTheCanonicalOne) {
  struct Case {
    std::string text;
    const char* why;
  };
  // In "QR" the 12 bits are 010000 010001: eight make the letter A and the last four, 0001, are
  // left over. They must be zero, as in "QQ". A single leftover character has 6 bits, too few for
  // a byte.
  const Case cases[] = {
      {"QQ==", "padding"},
      {"QQ=", "partial padding"},
      {"Q", "one leftover character"},
      {"QUJDR", "one leftover character after a group"},
      {"QR", "non-zero unused bits"},
      {"QUK", "non-zero unused bits after two bytes"},
      {"+/8", "the standard alphabet"},
      {"QU I", "a space"},
      {"QUI\n", "a newline"},
      {std::string("QU\0I", 4), "a NUL"},
      {"QU\xC3\xA9", "non-ASCII"},
  };
  for (const Case& c : cases) EXPECT_FALSE(DecodeBase64Url(c.text).has_value()) << c.why;
}

}  // namespace
}  // namespace codec
