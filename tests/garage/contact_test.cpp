/*
 * Checks the garage's contact links as plain strings, by reading back the last link the app
 * recorded. The escape table calls a static function and needs no setup. The fixture begins a
 * fresh session, points the app at an emptied folder named after the process and puts a Contact on
 * an entity. Its tests then call the button handlers and compare the recorded link with one built
 * from GameConfig. Markers left on the device are read back through DeviceStore.
 */
#include "garage/contact.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/device_store.h"
#include "engine/app.h"
#include "engine/object.h"
#include "engine/session_resets.h"
#include "settings/game_config.h"

namespace {

namespace fs = std::filesystem;
using gravelon::Contact;
using gravelon::DeviceStore;
using gravelon::GameConfig;

// Escaping works byte by byte with upper-case hex, so the two bytes C3 A9 give %C3%A9. A typed
// plus becomes %2B and a space %20, which keeps the two distinct: "a +b" comes out as a%20%2Bb.
TEST(ContactEscape, FormEncodesUtf8ThenSpellsSpacesAsPercent20) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case& c : {Case{"", ""},
                        {"AZaz09-_.*", "AZaz09-_.*"},
                        {"a b", "a%20b"},
                        {"a+b", "a%2Bb"},
                        {"a +b", "a%20%2Bb"},
                        {"FEEDBACK/Gravelon", "FEEDBACK%2FGravelon"},
                        {"line\nnext", "line%0Anext"},
                        {"~!'()", "%7E%21%27%28%29"},
                        {"&=?#%:@", "%26%3D%3F%23%25%3A%40"},
                        {"\xC3\xA9", "%C3%A9"},
                        {"\xF0\x9F\x98\x80", "%F0%9F%98%80"}})
    EXPECT_EQ(Contact::MyEscapeURL(c.in), c.out) << c.in;
}

class ContactTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("gravelon-contact-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    engine::SessionResets::BeginSession();
    engine::App::SetDataFolder(dir);
    object = engine::Entity::Create("Settings");
    contact = &object->Add<Contact>();
  }
  void TearDown() override {
    engine::SessionResets::BeginSession();
    fs::remove_all(dir);
  }
  const std::string& Link() { return engine::App::lastOpenedLink(); }

  fs::path dir;
  std::unique_ptr<engine::Entity> object;
  Contact* contact = nullptr;
};

TEST_F(ContactTest, TheFeedbackMailCarriesTheDeviceDetailsWithNoPlusOrSpace) {
  contact->EmailUs();
  // Only the model and system names go through MyEscapeURL here. The fixed text is written already
  // escaped, so a mistake in the escaping would not be repeated in the expectation.
  const std::string body =
      "Please%20Enter%20your%20message%20here%0A%0A%0A%0A________%0A%0A"
      "Please%20Do%20Not%20Modify%20This%0A%0AModel%3A%20" +
      Contact::MyEscapeURL(engine::App::deviceModel()) + "%0A%0AOS%3A%20" +
      Contact::MyEscapeURL(engine::App::operatingSystem()) + "%0A%0A________";
  EXPECT_EQ(Link(), "mailto:" + GameConfig::Get().supportEmail +
                        "?subject=FEEDBACK%2FGravelon&body=" + body);
  EXPECT_EQ(Link().find('+'), std::string::npos);
  EXPECT_EQ(Link().find(' '), std::string::npos);
}

TEST_F(ContactTest, LinksOpenEveryTimeAndTheSocialOnesMarkTheDeviceOnce) {
  const GameConfig& config = GameConfig::Get();
  EXPECT_EQ(contact->packageName, config.packageName);
  contact->ClickRateButton();
  EXPECT_EQ(Link(), "market://details?id=" + config.packageName);
  // Changing the field after setup shows that the button uses packageName as it is when pressed.
  contact->packageName = "org.example.other";
  contact->ClickRateButton();
  EXPECT_EQ(Link(), "market://details?id=org.example.other");
  contact->ClickPrivacyPolicyButton();
  EXPECT_EQ(Link(), config.privacyPolicyURL);

  EXPECT_FALSE(DeviceStore::HasValue("ZK4_Instagram"));
  for (int press = 0; press < 2; ++press) {
    // Clears the recorded link, or the second press would pass on the link left by the first.
    engine::App::OpenLink("");
    contact->ClickInstaButton();
    EXPECT_EQ(Link(), "instagram://user?username=" + config.instagramUserName);
    EXPECT_EQ(DeviceStore::ReadString("ZK4_Instagram"), "True");
  }
  // A marker that is there already is left as it is.
  DeviceStore::WriteString("ZK4_Youtube", "earlier");
  contact->ClickYoutubeButton();
  EXPECT_EQ(Link(), config.youtubeChannelURL);
  EXPECT_EQ(DeviceStore::ReadString("ZK4_Youtube"), "earlier");
  EXPECT_EQ(DeviceStore::Values().size(), 2u);  // nothing else, and no coins anywhere
}

}  // namespace
