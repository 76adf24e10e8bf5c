// The rule for the short texts other players see (plates, player, display and room names),
// as a table of cases: what it refuses, and the reason it gives.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "protocol/limits.h"
#include "protocol/property_rules.h"
#include "protocol/shown_text.h"

namespace {

using protocol::ShownText;
using protocol::ShownTextProblem;

constexpr ShownText kKinds[] = {ShownText::kPlate, ShownText::kPlayerName, ShownText::kDisplayName,
                                ShownText::kRoomName};

// Each character the rule refuses, as UTF-8, with the words its reason uses.
struct Refused {
  std::string_view utf8;
  const char* reason;
};
constexpr Refused kRefusedCharacters[] = {
    {"\x1b", "control characters (U+001B)"},
    {"\x07", "control characters (U+0007)"},
    {"\r", "control characters (U+000D)"},
    {"\n", "control characters (U+000A)"},
    {std::string_view("\0", 1), "control characters (U+0000)"},
    {"\x7f", "control characters (U+007F)"},
    {"\xc2\x85", "control characters (U+0085)"},  // C1 next line
    {"\xc2\x9b", "control characters (U+009B)"},  // C1 control sequence introducer
    {"\xe2\x80\xaa", "text direction characters (U+202A)"},
    {"\xe2\x80\xab", "text direction characters (U+202B)"},
    {"\xe2\x80\xac", "text direction characters (U+202C)"},
    {"\xe2\x80\xad", "text direction characters (U+202D)"},
    {"\xe2\x80\xae", "text direction characters (U+202E)"},
    {"\xe2\x81\xa6", "text direction characters (U+2066)"},
    {"\xe2\x81\xa7", "text direction characters (U+2067)"},
    {"\xe2\x81\xa8", "text direction characters (U+2068)"},
    {"\xe2\x81\xa9", "text direction characters (U+2069)"},
    {"\xe2\x80\x8e", "text direction characters (U+200E)"},
    {"\xe2\x80\x8f", "text direction characters (U+200F)"},
    {"\xd8\x9c", "text direction characters (U+061C)"},
    {"\xe2\x80\x8b", "invisible characters (U+200B)"},
    {"\xe2\x80\x8c", "invisible characters (U+200C)"},
    {"\xe2\x80\x8d", "invisible characters (U+200D)"},
    {"\xe2\x81\xa0", "invisible characters (U+2060)"},
    {"\xef\xbb\xbf", "invisible characters (U+FEFF)"},
};

const char* NameOf(ShownText kind) {
  switch (kind) {
    case ShownText::kPlate: return "plate";
    case ShownText::kPlayerName: return "player name";
    case ShownText::kDisplayName: return "display name";
    case ShownText::kRoomName: return "room name";
  }
  return "";
}

TEST(ShownTextRule, RefusesControlDirectionAndInvisibleCharactersInEveryKind) {
  for (const ShownText kind : kKinds) {
    for (const Refused& c : kRefusedCharacters) {
      // Inside a text of a length every kind takes, so that only the character is wrong.
      const std::string text = "ab" + std::string(c.utf8) + "cd";
      EXPECT_EQ(ShownTextProblem(kind, text),
                std::string(NameOf(kind)) + " must not contain " + c.reason)
          << NameOf(kind) << " with " << c.reason;
    }
  }
}

TEST(ShownTextRule, RefusesMalformedUtf8InEveryKind) {
  const char* malformed[] = {
      "abcd\xff",            // no UTF-8 byte
      "abcd\x80",            // a continuation byte alone
      "abcd\xc0\xaf",        // overlong "/"
      "abcd\xe0\x80\xaf",    // overlong three-byte form
      "abcd\xed\xa0\x80",    // a lone surrogate
      "ab\xf4\x90\x80\x80",  // beyond U+10FFFF
      "abcd\xe8\xbb",        // truncated
  };
  for (const ShownText kind : kKinds)
    for (const char* text : malformed)
      EXPECT_EQ(ShownTextProblem(kind, text),
                std::string(NameOf(kind)) + " is not valid UTF-8 text")
          << NameOf(kind) << " " << testing::PrintToString(std::string(text));
}

TEST(ShownTextRule, LengthsAsTheGameCountsThem) {
  const std::string emoji = "\xf0\x9f\x98\x80";  // two UTF-16 units
  const std::string displayLength = "display name must be more than 3 and less 10 words";
  const std::string roomLength = "room name must be more than 3 and less 10 words";
  struct Case {
    ShownText kind;
    std::string text;
    std::string problem;  // empty: accepted
  };
  const Case cases[] = {
      {ShownText::kPlate, "", ""},
      {ShownText::kPlate, "GRAVEL 1", ""},
      {ShownText::kPlate, "\xc3\x89T\xc3\x89 \xe6\x9d\xb1\xe4\xba\xac", ""},  // "ÉTÉ 東京"
      {ShownText::kPlate, "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7", ""},    // Arabic letters
      {ShownText::kPlate, std::string(10, 'X'), ""},
      // The garage's plate field takes ten characters, each of up to four bytes.
      {ShownText::kPlate,
       [&] {
         std::string s;
         for (int i = 0; i < 10; ++i) s += emoji;
         return s;
       }(),
       ""},
      {ShownText::kPlate, std::string(protocol::kMaxPlateBytes + 1, 'X'),
       "plate is longer than 40 bytes"},
      {ShownText::kPlayerName, std::string(protocol::kMaxPlayerNameBytes, 'a'), ""},
      {ShownText::kPlayerName, std::string(protocol::kMaxPlayerNameBytes + 1, 'a'),
       "player name is longer than 64 bytes"},
      {ShownText::kDisplayName, "abc", displayLength},
      {ShownText::kDisplayName, "abcd", ""},
      {ShownText::kDisplayName, "abcdefghij", ""},
      {ShownText::kDisplayName, "abcdefghijk", displayLength},
      {ShownText::kDisplayName, emoji + emoji, ""},                          // 4 units
      {ShownText::kDisplayName, "\xc3\xa9\xc3\xa9\xc3\xa9", displayLength},  // 3 units
      {ShownText::kDisplayName, emoji + emoji + emoji + emoji + emoji + "a", displayLength},
      {ShownText::kDisplayName, " Two  Sp ", ""},
      {ShownText::kRoomName, "abc", roomLength},
      {ShownText::kRoomName, "abcd", ""},
      {ShownText::kRoomName, "ab" + emoji, ""},  // 3 characters, 4 units
      {ShownText::kRoomName, "abcdefghi" + emoji, roomLength},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShownTextProblem(c.kind, c.text), c.problem)
        << NameOf(c.kind) << " " << testing::PrintToString(c.text);
}

TEST(ShownTextRule, TheRoomRulesRefuseWhatItRefuses) {
  // What reaches the other players goes through the same rule on the server.
  const std::string plate = "A\x1b[31mR\x07\x08\r";
  std::string why;
  EXPECT_FALSE(protocol::CheckPlayerProperties({{"plate", plate}}, &why));
  EXPECT_NE(why.find("control characters (U+001B)"), std::string::npos) << why;
  EXPECT_FALSE(
      protocol::CheckPlayerProperties({{"PlayerName", std::string("Rider\xe2\x80\xae")}}, &why));
  EXPECT_NE(why.find("text direction characters (U+202E)"), std::string::npos) << why;
  EXPECT_TRUE(protocol::CheckPlayerProperties({{"plate", std::string("GRV 42")}}, &why)) << why;
  EXPECT_FALSE(protocol::IsValidRoomName("ro\xe2\x80\x8bom"));
  EXPECT_TRUE(protocol::IsValidRoomName("room"));
}

}  // namespace
