// Body kit, paint, lights, smoke and decals of the displayed vehicle, and the garage
// rider's clothes. The paint fields being edited (pattern, matcap, reflection) start at
// 0 with each visit of the garage and are not read back from the vehicle.
#include "core/game_notification.h"
#include "garage/decale_paint.h"
#include "garage/main_menu.h"
#include "protocol/shown_text.h"
#include "vehicles/customized_character.h"
#include "vehicles/vehicle_properties.h"

namespace gravelon {
namespace {

constexpr float kDecalUpperAngle = 80;  // lets the camera look down onto roof and bonnet

engine::Color ColorOf(const engine::ColorPicker* picker, const engine::Color& fallback) {
  return picker ? picker->color() : fallback;
}

float ValueOf(const engine::Slider* slider, float fallback) {
  return slider ? slider->value() : fallback;
}

bool IsOn(const engine::Toggle* toggle, bool fallback) {
  return toggle ? toggle->isOn() : fallback;
}

}  // namespace

// ---- body kit ----

void MainMenu::SetWheelStyle(int current) {
  if (CurrentVehicle) CurrentVehicle->Set_WheelStyle(current);
}

void MainMenu::SetPlateStyle() {
  engine::InputField* input = panels.customize.bodyKit.plateInput;
  if (!CurrentVehicle || !input) return;
  // Other players see the plate: the room rules' own check, so that what is saved here is
  // what they are shown. A refused text gives way to the plate the vehicle has.
  const std::string problem =
      protocol::ShownTextProblem(protocol::ShownText::kPlate, input->text());
  if (!problem.empty()) {
    GameNotification::Show(NotificationMode::error, "Plate", problem);
    input->SetTextWithoutNotify(CurrentVehicle->currrenPlate);
    return;
  }
  CurrentVehicle->Set_PlateStyle(input->text());
}

// ---- paint ----

void MainMenu::SetPaintPattern(int current) {
  cuurentBodyPattern = current;
  SetPaintStyle();
}

void MainMenu::SetBodyMatcap(int current) {
  currentBodyMatcap = current;
  SetPaintStyle();
}

void MainMenu::SetPaintBodyRef() {
  currentBodyRef = ValueOf(panels.customize.paint.BodyRef, currentBodyRef);
  SetPaintStyle();
}

void MainMenu::SetPaintStyle() {
  if (!CurrentVehicle) return;
  CurrentVehicle->Set_PaintBody(
      ColorOf(panels.customize.paint.colorPickerBody, CurrentVehicle->bodyColor),
      cuurentBodyPattern, currentBodyMatcap, currentBodyRef);
}

void MainMenu::SetPaintGlassStyle() {
  const Paint& paint = panels.customize.paint;
  currentGlassAlpha = ValueOf(paint.GlassAlpha, currentGlassAlpha);
  currentGlassRef = ValueOf(paint.GlassRef, currentGlassRef);
  if (!CurrentVehicle) return;
  CurrentVehicle->Set_PaintGlass(ColorOf(paint.colorPickerGlass, CurrentVehicle->glassColor),
                                 currentGlassAlpha, currentGlassRef);
}

void MainMenu::SetRimPattern(int current) {
  cuurentRimPattern = current;
  SetRimStyle();
}

void MainMenu::SetRimMatcap(int current) {
  currentRimMatcap = current;
  SetRimStyle();
}

void MainMenu::SetRimRef() {
  currentRimRef = ValueOf(panels.customize.paint.RimRef, currentRimRef);
  SetRimStyle();
}

void MainMenu::SetRimStyle() {
  if (!CurrentVehicle) return;
  CurrentVehicle->Set_PaintRim(
      ColorOf(panels.customize.paint.colorPickerRim, CurrentVehicle->rimColor), cuurentRimPattern,
      currentRimMatcap, currentRimRef);
}

// ---- lights and smoke ----

void MainMenu::LightStatus(bool lightOn) {
  if (CurrentVehicle && CurrentVehicle->controller)
    CurrentVehicle->controller->SetLowBeamHeadLights(lightOn);
}

void MainMenu::SetNeonLight() {
  if (CurrentVehicle)
    CurrentVehicle->Set_NeonLight(
        IsOn(panels.customize.paint.neonLight, CurrentVehicle->neonLight));
}

void MainMenu::SetPoliceLight() {
  if (CurrentVehicle)
    CurrentVehicle->Set_PoliceLight(
        IsOn(panels.customize.paint.policeLight, CurrentVehicle->policeLight));
}

void MainMenu::SetLightStyle() {
  if (CurrentVehicle)
    CurrentVehicle->Set_LightsStyle(
        ColorOf(panels.customize.paint.colorPickerLights, CurrentVehicle->lightColor));
}

void MainMenu::SetBrakeLightStyle() {
  if (CurrentVehicle)
    CurrentVehicle->Set_BrakeLightsStyle(
        ColorOf(panels.customize.paint.colorPickerBrakeLights, CurrentVehicle->brakeLightColor));
}

void MainMenu::SetNeonLightStyle() {
  if (CurrentVehicle)
    CurrentVehicle->Set_NeonLightsStyle(
        ColorOf(panels.customize.paint.colorPickerNeonLights, CurrentVehicle->neonColor));
}

void MainMenu::GetExtraLights() {
  if (!CurrentVehicle) return;
  const Paint& paint = panels.customize.paint;
  if (paint.neonLight) paint.neonLight->SetIsOnWithoutNotify(CurrentVehicle->neonLight);
  if (paint.policeLight) paint.policeLight->SetIsOnWithoutNotify(CurrentVehicle->policeLight);
  LightStatus(true);
}

void MainMenu::SmokeStatus(bool smokeOn) {
  if (CurrentVehicle && CurrentVehicle->controller)
    CurrentVehicle->controller->SetRevPreview(smokeOn);
}

void MainMenu::SetSmokeStyle() {
  if (CurrentVehicle)
    CurrentVehicle->Set_SmokeStyle(
        ColorOf(panels.customize.paint.colorPickerSmoke, CurrentVehicle->smokeColor));
}

// ---- decals ----

void MainMenu::CurrentDecal(engine::Image* image) {
  if (DecalePaint* brush = panels.customize.paint.decale.decalPaint; brush && image)
    brush->brush.texture = image->sprite;
}

void MainMenu::EnterDecalMode() {
  const Decal& decal = panels.customize.paint.decale;
  if (orbitCamera && !DecalMode) normalUpperAngle_ = orbitCamera->maxVerticalAngle;
  DecalMode = true;
  if (decal.decalPaint) decal.decalPaint->entity().SetActive(true);
  if (orbitCamera) orbitCamera->maxVerticalAngle = kDecalUpperAngle;

  engine::Toggle* toggles[] = {decal.Move, decal.Free, decal.Rotate, decal.Size};
  // While the camera still glides to the panel's view, a drag would fight the glide.
  const bool gliding = orbitCamera && orbitCamera->isMovingToPreset();
  for (engine::Toggle* t : toggles) {
    if (!t) continue;
    if (gliding) t->SetIsOnWithoutNotify(false);
    t->interactable = !gliding;
  }
  // Leaving decal mode gave the camera back its normal orbiting; the mode that was
  // kept takes its camera flags again, so the toggles and the camera agree.
  if (!gliding) DecalCameraStatus(decalCameraMode);

  if (EditGarage) EditGarage->SetActive(false);
  if (DecalGarage) DecalGarage->SetActive(true);
}

void MainMenu::ExitDecalMode() {
  const bool wasOn = DecalMode;
  if (DecalePaint* brush = panels.customize.paint.decale.decalPaint)
    brush->entity().SetActive(false);
  DecalMode = false;
  if (EditGarage) EditGarage->SetActive(true);
  if (DecalGarage) DecalGarage->SetActive(false);
  // The camera goes back to its normal orbiting; decalCameraMode stays for the next
  // visit. Only a real exit restores the angle limit, which nothing raised otherwise.
  if (orbitCamera) {
    orbitCamera->canOrbit = true;
    orbitCamera->canPan = false;
    if (wasOn) orbitCamera->maxVerticalAngle = normalUpperAngle_;
  }
}

void MainMenu::DecalCameraStatus(int value) {
  if (orbitCamera) orbitCamera->dragVelocity = glm::vec3(0.0f);
  bool orbit = false, pan = false;
  switch (value) {
    case 0: orbit = true; break;
    case 1: pan = true; break;
    case 2:
    case 3:
    case -1: break;
    default: return;  // no such mode: only the drift is stopped
  }
  if (orbitCamera) {
    orbitCamera->canOrbit = orbit;
    orbitCamera->canPan = pan;
  }
  if (value == -1) {
    const Decal& decal = panels.customize.paint.decale;
    for (engine::Toggle* t : {decal.Move, decal.Free, decal.Rotate, decal.Size})
      if (t) t->SetIsOnWithoutNotify(false);
  }
  decalCameraMode = value;
}

void MainMenu::FollowDecalColour() {
  const Decal& decal = panels.customize.paint.decale;
  if (!decal.decalPaint) return;
  engine::Color& c = decal.decalPaint->brush.color;
  const engine::Color picked = ColorOf(decal.colorPicker, c);
  c = {picked.r, picked.g, picked.b, ValueOf(decal.Alpha, c.a)};
}

// ---- rider ----

void MainMenu::GetDriverSkin() {
  if (!DriverSkin) return;
  const CustomizedCharacterDriver& d = panels.customize.driver;
  SwitchOn(d.skins, DriverSkin->Skin);
  SwitchOn(d.eyewears, DriverSkin->Eyewear);
  SwitchOn(d.hats, DriverSkin->Hat);
  SwitchOn(d.bodys, DriverSkin->Top);
  SwitchOn(d.bottoms, DriverSkin->Bottom);
  SwitchOn(d.shoes, DriverSkin->Shoes);
}

void MainMenu::SetCharacterBodyMaterial(int i) {
  if (DriverSkin) DriverSkin->SetHumanSkin(i);
}
void MainMenu::SetCharacterHeadEyewear(int i) {
  if (DriverSkin) DriverSkin->SetHumanEyeWear(i);
}
void MainMenu::SetCharacterHeadHat(int i) {
  if (DriverSkin) DriverSkin->SetHumanHat(i);
}
void MainMenu::SetCharacterBodyTop(int i) {
  if (DriverSkin) DriverSkin->SetHumanTop(i);
}
void MainMenu::SetCharacterBodyBottom(int i) {
  if (DriverSkin) DriverSkin->SetHumanButtom(i);
}
void MainMenu::SetCharacterFootShoes(int i) {
  if (DriverSkin) DriverSkin->SetHumanShoes(i);
}

void MainMenu::ConfirmSaveSkin() {
  SmokeStatus(false);
  GameNotification::Show(NotificationMode::saveSkin, "SAVE SKIN", "SAVE CHANGES ?");
}

}  // namespace gravelon
