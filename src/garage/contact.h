#pragma once
// The feedback and social buttons: a feedback e-mail with the device's details, the
// store page, the privacy policy, the social profile and the video channel. They pay no
// coins; the social ones leave a marker in the device store on the first press.
#include <string>
#include <string_view>

#include "engine/object.h"
#include "settings/game_config.h"

namespace gravelon {

class Contact : public engine::Component {
 public:
  std::string packageName = GameConfig::Get().packageName;

  // Opens the mail composer on the support address with a subject and a body.
  void EmailUs();
  // `url` form-encoded over UTF-8 (letters, digits and "-_.*" kept, a space as "+",
  // every other byte as %XX), then each "+" turned into "%20".
  static std::string MyEscapeURL(std::string_view url);

  void ClickRateButton();
  void ClickPrivacyPolicyButton();
  void ClickInstaButton();
  void ClickYoutubeButton();
};

}  // namespace gravelon
