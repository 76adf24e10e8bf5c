#pragma once
// What the newest of the game's notification dialogs says, for tests that drive the
// menus through them.
#include <string>

#include "core/game_notification.h"
#include "core/notification_ui.h"

namespace gravelon::testing {

// "title: message" of the newest dialog, or empty when none is open.
inline std::string LastDialog() {
  if (!GameNotification::manage) return {};
  auto dialogs = GameNotification::manage->gameObject().GetComponentsInChildren<NotificationUI>();
  if (dialogs.empty()) return {};
  const NotificationUI* last = dialogs.back();
  return (last->title ? last->title->text : "") + ": " + (last->massage ? last->massage->text : "");
}

}  // namespace gravelon::testing
