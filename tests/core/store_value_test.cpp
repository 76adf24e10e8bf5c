/*
 * Pins down how a store value is written as text, read back and compared. The first table runs
 * each value out through FormatValue, back in through ParseLiteral and then into ValuesMatch, so
 * the text form and the tolerant match must agree. The other tests take the edges: text that must
 * be refused, how far a float may stray, and SameValue, which is exact where ValuesMatch is
 * lenient.
 */
#include "core/store_value.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>

namespace gravelon {
namespace {

float FromBits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

TEST(StoreValueText, FormatsAsScriptsWriteItAndParsesBack) {
  struct Case {
    StoreValue value;
    std::string text;
  };
  const Case cases[] = {
      {std::int32_t{12}, "12"},
      {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
      {0.75f, "0.75"},
      {0.8f, "0.8"},
      {1.0f, "1"},
      {-0.0f, "-0"},
      {1e-45f, "1e-45"},
      {std::numeric_limits<float>::infinity(), "inf"},
      {true, "true"},
      {false, "false"},
      {std::string(), "\"\""},
      {std::string("say \"hi\"\\\n\tend"), R"("say \"hi\"\\\n\tend")"},
      {std::string("nul\0bell\x07", 9), R"("nul\x00bell\x07")"},
      {std::string("Žluťoučký"), "\"Žluťoučký\""},
      {engine::Color{1, 0.5f, 0, 0.25f}, "RGBA(1, 0.5, 0, 0.25)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatValue(c.value), c.text);
    auto parsed = ParseLiteral(c.text);
    // Stops the test on a failed parse, since the next check dereferences the result.
    ASSERT_TRUE(parsed) << c.text;
    // "1" reads back as an int, which is how a script's literal meets a float value.
    EXPECT_TRUE(ValuesMatch(c.value, *parsed)) << c.text;
  }
  EXPECT_EQ(TypeName(StoreValue{std::int32_t{1}}), "int");
  EXPECT_EQ(TypeName(StoreValue{engine::Color{}}), "color");
}

TEST(StoreValueText, RejectsMalformedLiterals) {
  // 3000000000 is past the int32 limit of 2147483647 and must be refused, not wrapped.
  for (const char* bad :
       {"", "12x", "1 2", "3000000000", "\"open", "\"a\"b\"", "\"bad \\q\"", "\"\\x4\"", "True",
        "RGBA(1, 2, 3)", "RGBA(1, 2, 3, 4, 5)", "RGBA(a, 0, 0, 1)"})
    EXPECT_FALSE(ParseLiteral(bad)) << bad;
}

TEST(StoreValueText, MatchingIsTolerantForFloatsAndStrictForTypes) {
  struct Case {
    StoreValue stored;
    StoreValue expected;
    bool matches;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A float 0.00005 off still matches and one 0.0002 off does not, so the limit lies between. The
  // int rule runs one way: a stored 1.0f meets an expected 1, but a stored 1 refuses 1.0f.
  const Case cases[] = {
      {0.8f, 0.8f, true},
      {0.80005f, 0.8f, true},
      {0.8002f, 0.8f, false},
      {1.0f, std::int32_t{1}, true},  // a script writes 1 for a float that is 1
      {std::int32_t{1}, 1.0f, false},
      {std::int32_t{1}, true, false},
      {nan, nan, true},
      {nan, 0.0f, false},
      {std::string("1"), std::int32_t{1}, false},
      {std::string("a"), std::string("a"), true},
      {engine::Color{1, 0.5f, 0, 1}, engine::Color{1, 0.50001f, 0, 1}, true},
      {engine::Color{1, 0.5f, 0, 1}, engine::Color{1, 0.5f, 0, 0.9f}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ValuesMatch(c.stored, c.expected), c.matches)
        << FormatValue(c.stored) << " vs " << FormatValue(c.expected);
}

TEST(StoreValueText, SameValueComparesFloatBits) {
  // Equal NaN bits count as the same although NaN == NaN is false, and 0.0f differs from -0.0f
  // although == calls them equal.
  EXPECT_TRUE(SameValue(FromBits(0x7fc00001), FromBits(0x7fc00001)));
  EXPECT_FALSE(SameValue(FromBits(0x7fc00001), FromBits(0x7fc00002)));
  EXPECT_FALSE(SameValue(0.0f, -0.0f));
  EXPECT_FALSE(SameValue(engine::Color{0, 0, 0, 1}, engine::Color{-0.0f, 0, 0, 1}));
  EXPECT_FALSE(SameValue(std::int32_t{0}, false));
}

}  // namespace
}  // namespace gravelon
