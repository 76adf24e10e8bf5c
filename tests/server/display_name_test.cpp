// The display name rule, counted in UTF-16 code units, and its round trip.
#include <gtest/gtest.h>

#include "server/accounts/display_name.h"
#include "server/test_server.h"

namespace server::testing {
namespace {

TEST(Utf16LengthTest, CountsCodeUnitsAndRefusesMalformedUtf8) {
  const std::vector<std::pair<std::string, std::optional<int>>> cases = {
      {"", 0},
      {"abcd", 4},
      {"\xC3\xA9t\xC3\xA9", 3},            // "été": two-byte characters count one
      {"\xE8\xBB\x8A", 1},                 // a CJK character
      {"\xF0\x9F\x98\x80", 2},             // an emoji beyond U+FFFF: a surrogate pair
      {"\xC0\xAF", std::nullopt},          // overlong "/"
      {"\xE0\x80\xAF", std::nullopt},      // overlong three-byte form
      {"\xED\xA0\x80", std::nullopt},      // a lone surrogate
      {"\xF4\x90\x80\x80", std::nullopt},  // beyond U+10FFFF
      {"\xE8\xBB", std::nullopt},          // truncated
      {"\x80", std::nullopt},              // a continuation byte alone
  };
  for (const auto& [text, units] : cases) EXPECT_EQ(Utf16Length(text), units) << text;
}

class DisplayNameTest : public ServerFixture {};

TEST_F(DisplayNameTest, FourToTenUtf16UnitsAreAcceptedAndStoredAsTyped) {
  const Session player = SignInAnonymously("phone");
  const std::string emoji = "\xF0\x9F\x98\x80";
  const std::vector<std::pair<std::string, bool>> cases = {
      {"abc", false},
      {"abcd", true},
      {"abcdefghij", true},
      {"abcdefghijk", false},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", true},            // 4 units in 8 bytes
      {emoji + emoji + emoji + emoji + emoji, true},         // 10 units in 5 characters
      {emoji + emoji + emoji + emoji + emoji + "a", false},  // 11 units
      {" Two  Sp ", true},                                   // spaces kept as typed
      {"tab\there", false},
      {"bad\xC0\xAFutf", false},
  };
  for (const auto& [name, accepted] : cases) {
    // Written by hand: a JSON library would mend the malformed UTF-8 case.
    std::string body = R"({"displayName":")";
    for (const char c : name) body += c == '\t' ? std::string("\\t") : std::string(1, c);
    body += "\"}";
    auto reply = client_->Put("/v1/me/display-name", {{"Authorization", "Bearer " + player.token}},
                              body, "application/json");
    ASSERT_TRUE(reply);
    if (accepted) {
      EXPECT_EQ(reply->status, 200) << name;
      EXPECT_EQ(JsonOf(reply)["displayName"], name);
      EXPECT_EQ(JsonOf(Get("/v1/me", player.token))["displayName"], name);
    } else {
      EXPECT_EQ(reply->status, 400) << name;
    }
  }
}

TEST_F(DisplayNameTest, ANameNeedsASignedInPlayer) {
  auto reply =
      client_->Put("/v1/me/display-name", R"({"displayName":"Rider"})", "application/json");
  EXPECT_EQ(reply->status, 401);
}

}  // namespace
}  // namespace server::testing
