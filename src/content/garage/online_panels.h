#pragma once
// The garage's ONLINE panel: the online lobby with its four panels (disconnected with the
// region and connect buttons, lobby, room settings, room list) and the room row template.
#include "engine/object.h"
#include "garage/main_menu.h"

namespace content::garage {

// Builds the lobby under `root` and wires it to `menu`; the returned objects are the
// race panel's sub-panels in the lobby's order: disconnected, lobby, settings, join.
std::vector<engine::Entity*> BuildOnlinePanels(engine::Entity& root, gravelon::MainMenu& menu);

}  // namespace content::garage
