/*
 * Checks how text is made fit for a log line: characters that would act on the terminal or stay
 * unseen become visible escapes, and overlong text is cut with its full size noted. The last test
 * covers the search that reports where such a hidden character stands.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"

namespace {

using engine::log::FindHiddenCharacter;
using engine::log::Printable;

TEST(LogPrintable, OutsideTextCannotSteerTheTerminalOrSplitALine) {
  struct Case {
    std::string text, shown;
  };
  const Case cases[] = {
      {"plain text, ü and 東京", "plain text, ü and 東京"},
      {"\x1b[2J\x1b[31mred", "\\x1b[2J\\x1b[31mred"},
      {"one\r\n[warning] fake line", "one\\r\\n[warning] fake line"},
      {"tab\there\x7f", "tab\\there\\x7f"},
      {"\x9b"
       "31m",
       "\\x9b31m"},  // a lone C1 byte: invalid UTF-8
      {"\xc2\x9b"
       "31m",
       "\\u{9b}31m"},  // C1 control as UTF-8
      {"abc\xe2\x80\xae"
       "txt.exe",
       "abc\\u{202e}txt.exe"},  // right-to-left override
      {"a\xe2\x80\x8b"
       "b",
       "a\\u{200b}b"},             // zero-width space
      {"\xc0\xaf", "\\xc0\\xaf"},  // overlong '/'
      {"cut \xe6", "cut \\xe6"},   // truncated sequence
  };
  for (const Case& c : cases) EXPECT_EQ(Printable(c.text), c.shown) << c.shown;
}

TEST(LogPrintable, LongTextIsCutAtACharacterWithItsLengthNoted) {
  EXPECT_EQ(Printable(std::string(10 * 1024 * 1024, 'x')),
            std::string(engine::log::kPrintableBytes, 'x') + "...[10485760 bytes]");
  EXPECT_EQ(Printable("aaü", 3), "aa...[4 bytes]");  // ü is two bytes: not split
  // Exactly at the limit nothing is cut, so no length is added.
  EXPECT_EQ(Printable("abc", 3), "abc");
}

TEST(LogPrintable, FindsBidiAndZeroWidthCharacters) {
  // The result is a byte offset from 0: 20 ASCII bytes come before the character.
  EXPECT_EQ(FindHiddenCharacter("https://example.org/\xe2\x81\xa6x"), 20u);  // U+2066
  EXPECT_EQ(FindHiddenCharacter("\xef\xbb\xbfhttps://x.org"), 0u);           // U+FEFF
  EXPECT_EQ(FindHiddenCharacter("https://東京.example/ü"), std::nullopt);
}

}  // namespace
