#include "core/save_failure_notice.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "core/game_notification.h"

namespace gravelon {
namespace {

// "cannot write /path/user.bin.tmp-12: No space left on device" -> "NO SPACE LEFT ON
// DEVICE": the player needs the cause, not our paths.
std::string Cause(std::string_view error) {
  const auto colon = error.rfind(": ");
  std::string cause(colon == std::string_view::npos ? error : error.substr(colon + 2));
  std::transform(cause.begin(), cause.end(), cause.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return cause;
}

}  // namespace

void SaveFailureNotice::Failed(std::string_view error) {
  Show(fmt::format("{} COULD NOT BE SAVED ({}). THE GAME WILL TRY AGAIN AT THE NEXT SAVE.", what_,
                   Cause(error)));
}

void SaveFailureNotice::Refused(std::string_view error) {
  Show(fmt::format(
      "{} CAN'T BE SAVED: THE SAVED FILE COULD NOT BE OPENED ({}). IT IS KEPT AS IT IS; "
      "RESTART THE GAME ONCE IT CAN BE READ.",
      what_, Cause(error)));
}

void SaveFailureNotice::Show(const std::string& message) {
  if (shown_) return;
  shown_ = true;
  GameNotification::Show(NotificationMode::warning, std::string(kTitle), message);
}

}  // namespace gravelon
