#pragma once
// Spawns the dialogs every screen uses to tell or ask something. Each call makes a new
// dialog as the last child of this object, so dialogs stack with the newest on top.
#include <string>

#include "core/notification_mode.h"
#include "engine/object.h"
#include "engine/session_resets.h"
#include "engine/template.h"

namespace gravelon {

class NotificationUI;

class GameNotification : public engine::Component {
 public:
  // One dialog template per mode, named like the modes.
  struct Notifications {
    const engine::Template* buyVehicle = nullptr;
    const engine::Template* exit = nullptr;
    const engine::Template* warning = nullptr;
    const engine::Template* error = nullptr;
    const engine::Template* clearVehicle = nullptr;
    const engine::Template* inputText = nullptr;
    const engine::Template* saveVehcile = nullptr;
    const engine::Template* buyTuning = nullptr;
    const engine::Template* saveSkin = nullptr;
    const engine::Template* clearData = nullptr;
    const engine::Template* roomName = nullptr;
    const engine::Template* roomPassword = nullptr;
    const engine::Template* addRoomPassword = nullptr;

    const engine::Template* ForMode(NotificationMode mode) const;
  };

  static inline GameNotification* manage = nullptr;
  static inline const bool manageReset_ =
      engine::SessionResets::Add("GameNotification::manage", [] { manage = nullptr; });
  Notifications notifications;

  // The new dialog's NotificationUI, so a caller can tell it what it was opened for;
  // null when the mode has no template or the template has no NotificationUI.
  NotificationUI* ShowNotification(NotificationMode mode, const std::string& titleText,
                                   const std::string& massageText);
  // The warning dialog titled "WARNING" (also used for success messages).
  void ShowNotification(const std::string& massageText);
  // ShowNotification on the scene's spawner; in a scene without one the message is
  // logged as a warning instead and the result is null.
  static NotificationUI* Show(NotificationMode mode, const std::string& titleText,
                              const std::string& massageText);
  // For a message that a scene about to close owes the player: the next scene's spawner
  // shows it on its first frame (several in the order they were left, the newest on top).
  static void ShowInNextScene(NotificationMode mode, const std::string& titleText,
                              const std::string& massageText);

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnDestroyed() override;
};

}  // namespace gravelon
