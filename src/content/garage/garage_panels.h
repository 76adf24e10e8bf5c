#pragma once
// The garage's panels under the canvas, wired to the garage controller. Each builder
// fills its record of MainMenu::panels and binds its controls.
#include "engine/object.h"
#include "garage/main_menu.h"

namespace content::garage {

// The top bar of navigation buttons (one CurrentPanel each) and the coin balance.
void BuildNavigation(engine::Entity& canvas, gravelon::MainMenu& menu);
// The vehicle information block shared by the garage and shop panels.
engine::Entity& BuildVehicleInfo(engine::Entity& canvas, gravelon::MainMenu& menu);
void BuildGaragePanel(engine::Entity& panels, gravelon::MainMenu& menu);
void BuildShopPanel(engine::Entity& panels, gravelon::MainMenu& menu);
void BuildRacePanel(engine::Entity& panels, gravelon::MainMenu& menu);
void BuildProfilePanel(engine::Entity& panels, gravelon::MainMenu& menu);
void BuildCoinsPanel(engine::Entity& panels, gravelon::MainMenu& menu);
// The customize panel with its tabs, and the driver panel with the rider's choices.
void BuildCustomizePanel(engine::Entity& panels, gravelon::MainMenu& menu);
void BuildDriverPanel(engine::Entity& panels, gravelon::MainMenu& menu);

}  // namespace content::garage
