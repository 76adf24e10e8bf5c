#pragma once
// Spawns the dialogs every screen uses to tell or ask something. Each call makes a new
// dialog as the last child of this object, so dialogs stack with the newest on top.
#include <string>

#include "core/notification_mode.h"
#include "engine/object.h"
#include "engine/prefab.h"
#include "engine/session_resets.h"

namespace gravelon {

class NotificationUI;

class GameNotification : public engine::Component {
 public:
  // One dialog template per mode, named like the modes.
  struct Notifications {
    const engine::Prefab* buyVehicle = nullptr;
    const engine::Prefab* exit = nullptr;
    const engine::Prefab* warning = nullptr;
    const engine::Prefab* error = nullptr;
    const engine::Prefab* clearVehicle = nullptr;
    const engine::Prefab* inputText = nullptr;
    const engine::Prefab* saveVehcile = nullptr;
    const engine::Prefab* buyTuning = nullptr;
    const engine::Prefab* saveSkin = nullptr;
    const engine::Prefab* clearData = nullptr;
    const engine::Prefab* roomName = nullptr;
    const engine::Prefab* roomPassword = nullptr;
    const engine::Prefab* addRoomPassword = nullptr;

    const engine::Prefab* ForMode(NotificationMode mode) const;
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

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

}  // namespace gravelon
