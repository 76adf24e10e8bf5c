/*
 * Turns a mode and two texts into a dialog spawned from that mode's template. Static callers reach
 * the current scene's spawner through manage, which is set on creation and cleared on destruction.
 * Messages for a later scene wait in a list outside any component, because the spawner that is
 * there when they are left goes away with its scene; the next spawner empties the list on its
 * first frame.
 */
#include "core/game_notification.h"

#include <utility>
#include <vector>

#include "core/notification_ui.h"
#include "engine/log.h"

namespace gravelon {
namespace {

struct Owed {
  NotificationMode mode;
  std::string title, message;
};
// Holds copies of the texts, since the caller's strings may be gone by the time the next scene
// shows them.
std::vector<Owed> owed;
[[maybe_unused]] const bool kSessionReset =
    engine::SessionResets::Add("owed notification", [] { owed.clear(); });

}  // namespace

// A new mode needs a case here as well as a template field; without the case it gets null and no
// dialog appears.
const engine::Template* GameNotification::Notifications::ForMode(NotificationMode mode) const {
  switch (mode) {
    case NotificationMode::buyVehicle: return buyVehicle;
    case NotificationMode::exit: return exit;
    case NotificationMode::warning: return warning;
    case NotificationMode::error: return error;
    case NotificationMode::clearVehicle: return clearVehicle;
    case NotificationMode::inputText: return inputText;
    case NotificationMode::saveVehcile: return saveVehcile;
    case NotificationMode::buyTuning: return buyTuning;
    case NotificationMode::saveSkin: return saveSkin;
    case NotificationMode::clearData: return clearData;
    case NotificationMode::roomName: return roomName;
    case NotificationMode::roomPassword: return roomPassword;
    case NotificationMode::addRoomPassword: return addRoomPassword;
  }
  return nullptr;  // a value outside the enumeration
}

void GameNotification::OnCreated() { manage = this; }

void GameNotification::OnFirstFrame() {
  // The list is emptied before the first dialog is shown, so each message appears once and a
  // message added meanwhile cannot disturb the loop.
  for (const Owed& message : std::exchange(owed, {}))
    ShowNotification(message.mode, message.title, message.message);
}

void GameNotification::ShowInNextScene(NotificationMode mode, const std::string& titleText,
                                       const std::string& massageText) {
  owed.push_back(Owed{mode, titleText, massageText});
}

void GameNotification::OnDestroyed() {
  // When the next scene's spawner was created before this one went, manage already points at it
  // and is left alone.
  if (manage == this) manage = nullptr;
}

NotificationUI* GameNotification::ShowNotification(NotificationMode mode,
                                                   const std::string& titleText,
                                                   const std::string& massageText) {
  const engine::Template* templ = notifications.ForMode(mode);
  // Nothing is spawned or logged for a mode without a template, so the caller has to be ready for
  // null.
  if (!templ) return nullptr;
  engine::Entity& dialog = templ->Spawn(&transform());
  auto* ui = dialog.Get<NotificationUI>();
  // Without the component the dialog still stays on screen, with its template's own texts, and the
  // caller gets null.
  if (ui)
    ui->CurrentMassage(titleText, massageText);
  else
    engine::log::Warning("dialog template {} has no NotificationUI", templ->name());
  return ui;
}

NotificationUI* GameNotification::Show(NotificationMode mode, const std::string& titleText,
                                       const std::string& massageText) {
  if (manage) return manage->ShowNotification(mode, titleText, massageText);
  engine::log::Warning("no dialogs in this scene: {}: {}", titleText, massageText);
  return nullptr;
}

void GameNotification::ShowNotification(const std::string& massageText) {
  ShowNotification(NotificationMode::warning, "WARNING", massageText);
}

}  // namespace gravelon
