// Paint, lights, smoke, decals and the rider (to be filled in).
#include "garage/main_menu.h"

namespace gravelon {

void MainMenu::SetWheelStyle(int /*current*/) {}
void MainMenu::SetPlateStyle() {}
void MainMenu::SetPaintPattern(int /*current*/) {}
void MainMenu::SetBodyMatcap(int /*current*/) {}
void MainMenu::SetPaintBodyRef() {}
void MainMenu::SetPaintStyle() {}
void MainMenu::SetPaintGlassStyle() {}
void MainMenu::SetRimPattern(int /*current*/) {}
void MainMenu::SetRimMatcap(int /*current*/) {}
void MainMenu::SetRimRef() {}
void MainMenu::SetRimStyle() {}
void MainMenu::LightStatus(bool /*lightOn*/) {}
void MainMenu::SetNeonLight() {}
void MainMenu::SetPoliceLight() {}
void MainMenu::SetLightStyle() {}
void MainMenu::SetBrakeLightStyle() {}
void MainMenu::SetNeonLightStyle() {}
void MainMenu::GetExtraLights() {}
void MainMenu::SmokeStatus(bool /*smokeOn*/) {}
void MainMenu::SetSmokeStyle() {}
void MainMenu::CurrentDecal(engine::Image* /*image*/) {}
void MainMenu::EnterDecalMode() {}
void MainMenu::ExitDecalMode() {}
void MainMenu::DecalCameraStatus(int /*value*/) {}
void MainMenu::GetDriverSkin() {}
void MainMenu::SetCharacterBodyMaterial(int /*i*/) {}
void MainMenu::SetCharacterHeadEyewear(int /*i*/) {}
void MainMenu::SetCharacterHeadHat(int /*i*/) {}
void MainMenu::SetCharacterBodyTop(int /*i*/) {}
void MainMenu::SetCharacterBodyBottom(int /*i*/) {}
void MainMenu::SetCharacterFootShoes(int /*i*/) {}
void MainMenu::ConfirmSaveSkin() {}
void MainMenu::FollowDecalColour() {}

}  // namespace gravelon
