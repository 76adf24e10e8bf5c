#pragma once
// The dialog templates of every notification mode, and the loading overlay. A scene
// that shows dialogs adds the notifications object; every scene adds an overlay.
#include "core/game_loading.h"
#include "core/game_notification.h"
#include "engine/object.h"

namespace content {

// A "Notifications" object under `canvas` holding the GameNotification spawner.
gravelon::GameNotification& AddNotifications(engine::Entity& canvas);
// A hidden "LoadingOverlay" panel under `canvas` with its GameLoading component.
gravelon::GameLoading& AddLoadingOverlay(engine::Entity& canvas);

const gravelon::GameNotification::Notifications& NotificationTemplates();

}  // namespace content
