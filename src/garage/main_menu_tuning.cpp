// Power upgrades, wheel geometry, sound sets and the driving mode (to be filled in).
#include "garage/main_menu.h"

namespace gravelon {

void MainMenu::GetVehcileTuningPower() {}
void MainMenu::GetVehcileTuningWheels() {}
void MainMenu::GetVehcileTuningSounds() {}
void MainMenu::GetVehcileTuningMode() {}
void MainMenu::ConfirmBuyTuningPower(int /*current*/) {}
void MainMenu::BuyCurrentTuningPower() {}
void MainMenu::SetFrontSuspensionDistancesBySlider(engine::Slider* /*slider*/) {}
void MainMenu::SetRearSuspensionDistancesBySlider(engine::Slider* /*slider*/) {}
void MainMenu::SetFrontCambersBySlider(engine::Slider* /*slider*/) {}
void MainMenu::SetRearCambersBySlider(engine::Slider* /*slider*/) {}
void MainMenu::SetFrontOffsetBySlider(engine::Slider* /*slider*/) {}
void MainMenu::SetRearOffsetBySlider(engine::Slider* /*slider*/) {}
void MainMenu::SetFrontWidthSizeBySlider(engine::Slider* /*slider*/) {}
void MainMenu::SetRearWidthSizeBySlider(engine::Slider* /*slider*/) {}
void MainMenu::SetFrontHightSizeBySlider(engine::Slider* /*slider*/) {}
void MainMenu::SetRearHightSizeBySlider(engine::Slider* /*slider*/) {}
void MainMenu::SetBikeEngineSound(int /*i*/) {}
void MainMenu::SetCarEngineSound(int /*i*/) {}
void MainMenu::SetSportEngineSound(int /*i*/) {}
void MainMenu::SetHeavyEngineSound(int /*i*/) {}
void MainMenu::SetTurboChargerSound(int /*i*/) {}
void MainMenu::SetGearboxSound(int /*i*/) {}
void MainMenu::SetShiftingSound(int /*i*/) {}
void MainMenu::SetMufflerSound(int /*i*/) {}
void MainMenu::SetHornSound(int /*i*/) {}
engine::Sequence MainMenu::VehcileGasPedal() { co_return; }
engine::Sequence MainMenu::playHorn() { co_return; }
void MainMenu::SetModeType(int /*current*/) {}
void MainMenu::SetModeOption() {}

}  // namespace gravelon
