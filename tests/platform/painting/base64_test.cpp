#include "platform/painting/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::painting {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64, EncodesAndDecodesKnownVectors) {
  struct Case {
    std::vector<std::uint8_t> bytes;
    std::string text;
  };
  const Case cases[] = {
      {Bytes(""), ""},
      {Bytes("f"), "Zg=="},
      {Bytes("fo"), "Zm8="},
      {Bytes("foo"), "Zm9v"},
      {Bytes("foob"), "Zm9vYg=="},
      {Bytes("fooba"), "Zm9vYmE="},
      {Bytes("foobar"), "Zm9vYmFy"},
      // The two characters beyond letters and digits.
      {{0xFB, 0xEF, 0xBE}, "++++"},
      {{0xFF, 0xFF, 0xFF}, "////"},
      {{0xFB, 0xFF}, "+/8="},
      {{0x00, 0x00, 0x00}, "AAAA"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Base64Encode(c.bytes), c.text);
    const auto decoded = Base64Decode(c.text);
    ASSERT_TRUE(decoded.has_value()) << c.text;
    EXPECT_EQ(*decoded, c.bytes) << c.text;
  }
}

TEST(Base64, RoundTripsEveryByteValueAtEveryTailLength) {
  for (std::size_t size : {1u, 2u, 3u, 254u, 255u, 256u, 257u, 1000u}) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 151 + 7);
    const std::string text = Base64Encode(bytes);
    EXPECT_EQ(text.size(), (size + 2) / 3 * 4);
    EXPECT_EQ(Base64Decode(text), bytes) << size;
  }
}

TEST(Base64, RejectsMalformedText) {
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
  for (const auto& text : cases) EXPECT_FALSE(Base64Decode(text).has_value()) << '"' << text << '"';
}

}  // namespace
}  // namespace platform::painting
