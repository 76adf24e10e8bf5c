/*
 * Each button builds a link and hands it to the platform to open. Only the e-mail link carries
 * free text, so its subject and body go through two passes: form encoding, then spaces rewritten
 * for mail apps.
 */
#include "garage/contact.h"

#include "core/device_store.h"
#include "engine/app.h"

namespace gravelon {
namespace {

// Explicit ASCII ranges, so the result doesn't depend on the locale and every byte of a multi-byte
// UTF-8 character gets escaped.
bool KeptAsIs(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '*';
}

// application/x-www-form-urlencoded, as the usual form encoders write it.
std::string FormEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The worst case, where each byte becomes a % and two digits.
  out.reserve(text.size() * 3);
  // Unsigned matters: a byte such as 0xC3 held in a signed char would be negative, and the shift
  // below would index outside kHex.
  for (unsigned char c : text) {
    if (KeptAsIs(c)) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      // High half first: "/" is 0x2F, so 2 and then F give %2F.
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

}  // namespace

std::string Contact::MyEscapeURL(std::string_view url) {
  // Mail apps read "+" literally in a mailto: link, so spaces must arrive as %20. A "+"
  // of the input is already %2B here and stays so.
  const std::string encoded = FormEncode(url);
  std::string out;
  out.reserve(encoded.size());
  for (char c : encoded) {
    if (c == '+')
      out += "%20";
    else
      out += c;
  }
  return out;
}

void Contact::EmailUs() {
  const std::string subject = MyEscapeURL("FEEDBACK/Gravelon");
  const std::string body = MyEscapeURL(
      "Please Enter your message here\n\n\n\n________\n\nPlease Do Not Modify This\n\nModel: " +
      engine::App::deviceModel() + "\n\nOS: " + engine::App::operatingSystem() + "\n\n________");
  // Only the values are escaped; the "?", "&" and "=" between them must stay literal. An "&" in
  // the device model arrives as %26 and so can't cut the body short.
  engine::App::OpenLink("mailto:" + GameConfig::Get().supportEmail + "?subject=" + subject +
                        "&body=" + body);
}

void Contact::ClickRateButton() { engine::App::OpenLink("market://details?id=" + packageName); }

void Contact::ClickPrivacyPolicyButton() {
  engine::App::OpenLink(GameConfig::Get().privacyPolicyURL);
}

void Contact::ClickInstaButton() {
  // A marker already present is left alone; the link opens either way.
  if (!DeviceStore::HasValue("ZK4_Instagram")) DeviceStore::WriteString("ZK4_Instagram", "True");
  engine::App::OpenLink("instagram://user?username=" + GameConfig::Get().instagramUserName);
}

void Contact::ClickYoutubeButton() {
  if (!DeviceStore::HasValue("ZK4_Youtube")) DeviceStore::WriteString("ZK4_Youtube", "True");
  engine::App::OpenLink(GameConfig::Get().youtubeChannelURL);
}

}  // namespace gravelon
