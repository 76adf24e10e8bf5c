#pragma once
// The garage's panels under the canvas, wired to the garage controller. Each builder
// fills its record of MainMenu::panels and binds its controls.
#include "engine/object.h"
#include "garage/main_menu.h"

namespace content::garage {

// The top bar of navigation buttons (one CurrentPanel each) and the coin balance.
void BuildNavigation(engine::GameObject& canvas, gravelon::MainMenu& menu);
// The vehicle information block shared by the garage and shop panels.
engine::GameObject& BuildVehicleInfo(engine::GameObject& canvas, gravelon::MainMenu& menu);
void BuildGaragePanel(engine::GameObject& panels, gravelon::MainMenu& menu);
void BuildShopPanel(engine::GameObject& panels, gravelon::MainMenu& menu);
void BuildRacePanel(engine::GameObject& panels, gravelon::MainMenu& menu);
void BuildProfilePanel(engine::GameObject& panels, gravelon::MainMenu& menu);
void BuildCoinsPanel(engine::GameObject& panels, gravelon::MainMenu& menu);
// The customize panel with its tabs, and the driver panel with the rider's choices.
void BuildCustomizePanel(engine::GameObject& panels, gravelon::MainMenu& menu);
void BuildDriverPanel(engine::GameObject& panels, gravelon::MainMenu& menu);

}  // namespace content::garage
