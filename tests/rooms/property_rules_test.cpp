// What a player's and a room's properties may hold, as tables of cases.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "protocol/decal_png.h"
#include "protocol/limits.h"
#include "protocol/property_rules.h"

namespace {

using namespace protocol;

// NaN fails every ordered comparison, so a bound check that only refuses values below the minimum
// or above the maximum would let it through. The NaN cases below catch such a check.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A PNG signature and header of the given size; the rules never decode further.
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height,
                                    std::size_t totalBytes = 64) {
  // The 8-byte signature, then the start of the first chunk: its data length, 13 as a big-endian
  // 32-bit number, and its type, IHDR.
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  // PNG stores both sizes with the high byte first: 2049 (0x801) becomes 0, 0, 8, 1. The cast
  // keeps only the low byte of each shift.
  for (std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8)
      png.push_back(static_cast<std::uint8_t>(v >> shift));
  // The header takes 24 bytes, so the default 64 adds 40 zeros. The max keeps a smaller total from
  // cutting the header off, and a larger one lets a case land exactly on the byte limit or one
  // past it.
  png.resize(std::max(png.size(), totalBytes), 0);
  return png;
}

// The type held in `value` is part of the case: std::int32_t{4} and 4.0f are different
// alternatives, and "wheel" takes only the first.
struct Case {
  const char* key;
  PropertyValue value;
  bool accepted;
};

TEST(PlayerPropertyRules, EachKeyChecksItsTypeAndBounds) {
  const std::vector<Case> cases = {
      {"PlayerName", std::string("Rider12"), true},
      {"PlayerName", std::string(kMaxPlayerNameBytes + 1, 'a'), false},
      {"PlayerName", std::int32_t{3}, false},
      {"CurrentColor", Vec3{0, 0.5f, 1}, true},
      {"CurrentColor", Vec3{0, 1.01f, 0}, false},
      {"CurrentColor", Vec3{kNaN, 0, 0}, false},
      {"CurrentColor", std::string("red"), false},
      {"FrontSuspension", 0.2f, true},
      {"FrontSuspension", -0.2f, true},
      {"FrontSuspension", kNaN, false},
      {"RearHightScale", kInf, false},
      {"FrontCamber", 1e30f, false},
      {"FrontOffset", std::int32_t{1}, false},
      {"wheel", std::int32_t{4}, true},
      {"wheel", std::int32_t{-1}, false},
      {"wheel", std::int32_t{kMaxStyleIndex + 1}, false},
      {"wheel", 4.0f, false},
      {"plate", std::string("GRAVEL 1"), true},
      {"plate", std::string(kMaxPlateBytes, 'X'), true},
      {"plate", std::string(kMaxPlateBytes + 1, 'X'), false},
      {"glassAlpha", 0.5f, true},
      {"glassAlpha", 1.5f, false},
      {"bodyRef", 0.25f, true},
      {"neonLight", true, true},
      {"policeLight", std::int32_t{1}, false},
      {"currentShoes", std::int32_t{2}, true},
      {"BodyDecale", PngHeader(512, 512), true},
      {"BodyDecale", PngHeader(2048, 2048), true},
      {"BodyDecale", PngHeader(2049, 16), false},
      {"BodyDecale", PngHeader(0, 16), false},
      {"BodyDecale", PngHeader(512, 512, kMaxDecalPngBytes), true},
      {"BodyDecale", PngHeader(512, 512, kMaxDecalPngBytes + 1), false},
      {"BodyDecale", std::vector<std::uint8_t>{'G', 'I', 'F', '8'}, false},
      {"BodyDecale", std::string("png"), false},
      {"Money", std::int32_t{1000000}, false},
      {"", std::string(), false},
  };
  for (const Case& c : cases) {
    // A new string for each case, so a reason left by an earlier refusal cannot satisfy the check
    // that this one gives its own.
    std::string why;
    EXPECT_EQ(CheckPlayerProperties({{c.key, c.value}}, &why), c.accepted)
        << c.key << " (value index " << c.value.index() << "): " << why;
    if (!c.accepted) EXPECT_FALSE(why.empty()) << c.key;
  }
}

// The name alone would pass; the colour's 2 is over the bound of 1. The reason has to name the key
// at fault, not just refuse the table.
TEST(PlayerPropertyRules, OneBadKeyRefusesTheWholeUpdate) {
  std::string why;
  EXPECT_FALSE(CheckPlayerProperties(
      {{"PlayerName", std::string("ok")}, {"CurrentColor", Vec3{2, 0, 0}}}, &why));
  EXPECT_NE(why.find("CurrentColor"), std::string::npos);
}

// Unlike a player's table, a room's may use the empty key. Passing nullptr shows that the caller
// may do without a reason.
TEST(RoomPropertyRules, ListedRoomPropertiesAndBounds) {
  EXPECT_TRUE(CheckRoomProperties({{"FreeStyle", std::string("FreeStyle")},
                                   {"Sunny", std::string("RAIN")},
                                   {"", std::string("secret")}},
                                  nullptr));
  EXPECT_FALSE(
      CheckRoomProperties({{"Sunny", std::string(kMaxRoomPropertyStringBytes + 1, 'a')}}, nullptr));
  EXPECT_FALSE(CheckRoomProperties({{"x", std::vector<std::uint8_t>(3)}}, nullptr));
  EXPECT_FALSE(CheckRoomProperties({{"x", kNaN}}, nullptr));
  PropertyTable many;
  // The loop runs to the limit inclusive, and its keys "k0", "k1" and so on are distinct, so the
  // table ends one entry over the limit.
  for (std::size_t i = 0; i <= kMaxRoomProperties; ++i) many["k" + std::to_string(i)] = true;
  EXPECT_FALSE(CheckRoomProperties(many, nullptr));
}

// Length counts characters, not bytes: eleven "é" are 22 bytes but are refused for being 11
// characters. The last two cases have a permitted length, so it is their content that refuses
// them: a line break, and bytes that are not UTF-8.
TEST(RoomNameRule, FourToTenCharacters) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", false},
      {"abc", false},
      {"abcd", true},
      {"abcdefghij", true},
      {"abcdefghijk", false},
      {"çàéèü", true},         // 10 bytes, 5 chars
      {"ééééééééééé", false},  // 11 chars
      {"ab\ncd", false},
      {"\xff\xfe\xfd\xfc", false},
  };
  for (const auto& [name, accepted] : cases) EXPECT_EQ(IsValidRoomName(name), accepted) << name;
}

}  // namespace
