#pragma once
// What the newest of the game's notification dialogs says, for tests that drive the
// menus through them.
#include <string>
#include <vector>

#include "core/game_notification.h"
#include "core/notification_ui.h"

namespace gravelon::testing {

// "title: message" of each open dialog, the oldest first.
inline std::vector<std::string> OpenDialogs() {
  std::vector<std::string> texts;
  if (!GameNotification::manage) return texts;
  for (const NotificationUI* dialog :
       GameNotification::manage->entity().FindAllInChildren<NotificationUI>())
    texts.push_back((dialog->title ? dialog->title->text : "") + ": " +
                    (dialog->massage ? dialog->massage->text : ""));
  return texts;
}

// "title: message" of the newest dialog, or empty when none is open.
inline std::string LastDialog() {
  const std::vector<std::string> texts = OpenDialogs();
  return texts.empty() ? std::string() : texts.back();
}

}  // namespace gravelon::testing
