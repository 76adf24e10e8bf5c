/*
 * Checks that base64url text and bytes map one to one: each encoding decodes back to its bytes,
 * and other spellings of the same bytes are refused.
 */
#include "server/identity/base64url.h"

#include <gtest/gtest.h>

namespace {

using server::identity::DecodeBase64Url;
using server::identity::EncodeBase64Url;

TEST(Base64Url, RoundTripsEveryLengthAndByte) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) {
    // 37 is odd, so any 256 consecutive values of i * 37 cover every byte value once.
    bytes.push_back(static_cast<char>(i * 37));
    const std::string text = EncodeBase64Url(bytes);
    ASSERT_EQ(text.find_first_of("+/="), std::string::npos);
    ASSERT_EQ(DecodeBase64Url(text), bytes) << "length " << bytes.size();
  }
}

TEST(Base64Url, RefusesEverySpellingButTheCanonicalOne) {
  struct Case {
    const char* text;
    const char* why;
  };
  // QR is 010000 010001: the first eight bits give A and the four left over are 0001, where
  // canonical QQ leaves 0000.
  const Case cases[] = {
      {"QQ==", "padding"},
      {"QQ=", "partial padding"},
      {"Q", "one leftover character"},
      {"QR", "non-zero unused bits"},
      {"QUK", "non-zero unused bits after two bytes"},
      {"+/8", "the standard alphabet"},
      {"QU I", "a space"},
      {"QUI\n", "a newline"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(DecodeBase64Url(c.text).has_value()) << c.why;
  }
  // The explicit length keeps the NUL inside the view.
  EXPECT_FALSE(DecodeBase64Url(std::string_view("QU\0I", 4)).has_value()) << "a NUL";
  EXPECT_EQ(DecodeBase64Url("QQ"), "A");
  EXPECT_EQ(DecodeBase64Url("_-8"), "\xff\xef");
  EXPECT_EQ(DecodeBase64Url(""), "");
}

}  // namespace
