// Power upgrades, wheel geometry, sound sets and the driving mode of the displayed
// vehicle. Fill operations show the vehicle's values without running the controls'
// handlers; handlers pass the chosen values to the vehicle's setters.
#include "core/game_notification.h"
#include "core/notification_ui.h"
#include "engine/log.h"
#include "garage/main_menu.h"
#include "vehicles/vehicle_properties.h"

namespace gravelon {
namespace {

constexpr int kTuningPrice = 1000;
constexpr int kMaxTuningLevel = 5;
constexpr float kRevPreviewSeconds = 2;
constexpr float kHornPreviewSeconds = 1;

void Show(engine::Slider* slider, float value) {
  if (slider) slider->SetValueWithoutNotify(value);
}

void Enable(engine::Selectable* control, bool on) {
  if (control) control->interactable = on;
}

// The level of upgrade `index` (0 engine, 1 brake, 2 turbo, 3 top speed); null for
// any other index.
int* LevelOf(VehicleProperties& v, int index) {
  switch (index) {
    case 0: return &v.enigne;
    case 1: return &v.brake;
    case 2: return &v.turbo;
    case 3: return &v.topspeed;
    default: return nullptr;
  }
}

}  // namespace

// ---- power ----

void MainMenu::GetVehcileTuningPower() {
  if (!CurrentVehicle) return;
  auto& power = panels.customize.tuningPower;
  engine::Slider* sliders[] = {power.powerSliders.enigne, power.powerSliders.brake,
                               power.powerSliders.charger, power.powerSliders.topspeed};
  engine::Button* buttons[] = {power.powerButtons.enigne, power.powerButtons.brake,
                               power.powerButtons.charger, power.powerButtons.topspeed};
  for (int i = 0; i < 4; ++i) {
    const int level = *LevelOf(*CurrentVehicle, i);
    Show(sliders[i], static_cast<float>(level));
    Enable(buttons[i], level < kMaxTuningLevel);
  }
}

void MainMenu::ConfirmBuyTuningPower(int current) {
  currentTuningPower = current;
  // The dialog keeps its own upgrade: a second tuning dialog opened on top of it must
  // not change what this one buys.
  if (NotificationUI* dialog = GameNotification::Show(NotificationMode::buyTuning, "Buying Tuning",
                                                      "Do you buy this tuning ?"))
    dialog->tuningPower = current;
}

void MainMenu::BuyCurrentTuningPower() {
  if (!CurrentVehicle) return;
  int* level = LevelOf(*CurrentVehicle, currentTuningPower);
  if (!level) {
    engine::log::Warning("BuyCurrentTuningPower: {} names no upgrade", currentTuningPower);
    return;
  }
  // A dialog opened before the last level was bought may still be confirmed.
  if (*level >= kMaxTuningLevel) {
    engine::log::Warning("BuyCurrentTuningPower: upgrade {} of {} is already at level {}",
                         currentTuningPower, CurrentVehicle->ID, *level);
    return;
  }
  if (playerCoins < kTuningPrice) {
    GameNotification::Show(NotificationMode::error, "SORRY", "NO ENOUGH MONEY !");
    return;
  }
  CurrentVehicle->Set_TuningExtraPower(currentTuningPower);
  GetVehcileTuningPower();
  saveCoin(-kTuningPrice);
  GameNotification::Show(NotificationMode::warning, "BUYING Customize",
                         "YOU BOUGHT THIS customize");
  CurrentVehicle->SaveVehicle();
}

// ---- wheels ----

void MainMenu::GetVehcileTuningWheels() {
  if (!CurrentVehicle) return;
  const VehicleProperties& v = *CurrentVehicle;
  auto& sliders = panels.customize.tuningWheels.wheelsSliders;
  auto& tabs = panels.customize.tuningWheels.wheelsToggles;
  const VehicleController* c = v.controller;
  if (c && c->vehicleType == VehicleType::Car) {
    // Each slider goes where the handler mapping would have produced the stored value.
    Show(sliders.FrontSuspension, v.frontSuspension);
    Show(sliders.RearSuspension, v.rearSuspension);
    Show(sliders.FrontCamber, v.frontCamber / 10);
    Show(sliders.RearCamber, v.rearCamber / 10);
    Show(sliders.FrontOffset, -v.frontOffset);
    Show(sliders.RearOffset, -v.rearOffset);
    Enable(tabs.Suspension, true);
    Enable(tabs.Camber, true);
    Enable(tabs.Offset, true);
  } else if (c && c->vehicleType == VehicleType::Motorcycle) {
    // A motorcycle keeps its own suspension, camber and offset: only sizes are tuned.
    Enable(tabs.Suspension, false);
    Enable(tabs.Camber, false);
    Enable(tabs.Offset, false);
    if (tabs.WidthSize) tabs.WidthSize->set_isOn(true);
  }
  Enable(tabs.WidthSize, true);
  Enable(tabs.HightSize, true);
  Show(sliders.FrontWidthSize, v.frontWidthScale);
  Show(sliders.RearWidthSize, v.rearWidthScale);
  Show(sliders.FrontHightSize, v.frontHightScale);
  Show(sliders.RearHightSize, v.rearHightScale);
}

void MainMenu::SetFrontSuspensionDistancesBySlider(engine::Slider* slider) {
  if (CurrentVehicle && slider) CurrentVehicle->SetFrontSuspensions(slider->value());
}
void MainMenu::SetRearSuspensionDistancesBySlider(engine::Slider* slider) {
  if (CurrentVehicle && slider) CurrentVehicle->SetRearSuspensions(slider->value());
}
void MainMenu::SetFrontCambersBySlider(engine::Slider* slider) {
  if (CurrentVehicle && slider) CurrentVehicle->SetFrontCambers(slider->value() * 10);
}
void MainMenu::SetRearCambersBySlider(engine::Slider* slider) {
  if (CurrentVehicle && slider) CurrentVehicle->SetRearCambers(slider->value() * 10);
}
void MainMenu::SetFrontOffsetBySlider(engine::Slider* slider) {
  if (CurrentVehicle && slider) CurrentVehicle->SetFrontOffset(-slider->value());
}
void MainMenu::SetRearOffsetBySlider(engine::Slider* slider) {
  if (CurrentVehicle && slider) CurrentVehicle->SetRearOffset(-slider->value());
}
void MainMenu::SetFrontWidthSizeBySlider(engine::Slider* slider) {
  if (CurrentVehicle && slider) CurrentVehicle->SetFrontWidthScale(slider->value());
}
void MainMenu::SetRearWidthSizeBySlider(engine::Slider* slider) {
  if (CurrentVehicle && slider) CurrentVehicle->SetRearWidthScale(slider->value());
}
void MainMenu::SetFrontHightSizeBySlider(engine::Slider* slider) {
  if (CurrentVehicle && slider) CurrentVehicle->SetFrontHightScale(slider->value());
}
void MainMenu::SetRearHightSizeBySlider(engine::Slider* slider) {
  if (CurrentVehicle && slider) CurrentVehicle->SetRearHightScale(slider->value());
}

// ---- sounds ----

void MainMenu::GetVehcileTuningSounds() {
  if (!CurrentVehicle) return;
  const VehicleProperties& v = *CurrentVehicle;
  auto& sounds = panels.customize.tuningSounds;
  const Toggles* families[] = {&sounds.enignes.bike, &sounds.enignes.car, &sounds.enignes.sport,
                               &sounds.enignes.heavy};
  if (v.engineType >= 0 && v.engineType < 4) SwitchOn(*families[v.engineType], v.engineSound);
  // Position 0 of the accessory arrays is the choice of no sound, as value 0 is.
  SwitchOn(sounds.horns, v.hornSound);
  SwitchOn(sounds.charger, v.chargerSound);
  SwitchOn(sounds.gearboxes, v.gearBoxSound);
  SwitchOn(sounds.shifting, v.shiftingSound);
  SwitchOn(sounds.muffler, v.mufflerSound);
}

void MainMenu::SetBikeEngineSound(int i) {
  if (!CurrentVehicle) return;
  CurrentVehicle->Set_EngineSound(0, i);
  StartSequence(VehcileGasPedal());
}
void MainMenu::SetCarEngineSound(int i) {
  if (!CurrentVehicle) return;
  CurrentVehicle->Set_EngineSound(1, i);
  StartSequence(VehcileGasPedal());
}
void MainMenu::SetSportEngineSound(int i) {
  if (!CurrentVehicle) return;
  CurrentVehicle->Set_EngineSound(2, i);
  StartSequence(VehcileGasPedal());
}
void MainMenu::SetHeavyEngineSound(int i) {
  if (!CurrentVehicle) return;
  CurrentVehicle->Set_EngineSound(3, i);
  StartSequence(VehcileGasPedal());
}
// The accessory toggles pass their position - 1, so the no-sound toggle stores 0.
void MainMenu::SetTurboChargerSound(int i) {
  if (!CurrentVehicle) return;
  CurrentVehicle->Set_ChargerSound(i + 1);
  StartSequence(VehcileGasPedal());
}
void MainMenu::SetGearboxSound(int i) {
  if (!CurrentVehicle) return;
  CurrentVehicle->Set_GearboxSound(i + 1);
  StartSequence(VehcileGasPedal());
}
void MainMenu::SetShiftingSound(int i) {
  if (!CurrentVehicle) return;
  CurrentVehicle->Set_ShiftingSound(i + 1);
  StartSequence(VehcileGasPedal());
}
void MainMenu::SetMufflerSound(int i) {
  if (!CurrentVehicle) return;
  CurrentVehicle->Set_MufflerSound(i + 1);
  StartSequence(VehcileGasPedal());
}
void MainMenu::SetHornSound(int i) {
  if (!CurrentVehicle) return;
  CurrentVehicle->Set_HornSound(i);
  StartSequence(playHorn());
}

// Each change starts its own preview; an earlier one still waiting switches the
// preview off at its own end. The preview belongs to the vehicle it was started on,
// which a panel switch may have replaced meanwhile.
engine::Sequence MainMenu::VehcileGasPedal() {
  engine::Handle<VehicleController> controller(CurrentVehicle ? CurrentVehicle->controller
                                                              : nullptr);
  if (controller) controller->SetRevPreview(true);
  co_await engine::WaitSeconds(kRevPreviewSeconds);
  if (controller) controller->SetRevPreview(false);
}

engine::Sequence MainMenu::playHorn() {
  engine::Handle<engine::AudioSource> horn;
  if (CurrentVehicle && CurrentVehicle->controller) horn = CurrentVehicle->controller->hornSource;
  if (horn) horn->Play();
  co_await engine::WaitSeconds(kHornPreviewSeconds);
  if (horn) horn->Stop();
}

// ---- mode ----

void MainMenu::GetVehcileTuningMode() {
  if (!CurrentVehicle) return;
  const VehicleProperties& v = *CurrentVehicle;
  auto& mode = panels.customize.tuningMode;
  if (v.modeBehaviorType >= 0 && v.modeBehaviorType <= 4) SwitchOn(mode.type, v.modeBehaviorType);
  const bool flags[] = {
      v.ABS, v.ESP, v.TCS, v.NOS, v.Turbo, v.SteeringHelper, v.TractionHelper, v.ExhaustFlame};
  for (std::size_t i = 0; i < mode.options.size() && i < 8; ++i)
    if (mode.options[i]) mode.options[i]->SetIsOnWithoutNotify(flags[i]);
}

void MainMenu::SetModeType(int current) {
  if (CurrentVehicle) CurrentVehicle->Set_TuningModeType(current);
}

void MainMenu::SetModeOption() {
  if (!CurrentVehicle) return;
  VehicleProperties& v = *CurrentVehicle;
  // A missing toggle keeps the vehicle's own flag.
  bool flags[] = {v.ABS,         v.ESP, v.TCS, v.NOS, v.Turbo, v.SteeringHelper, v.TractionHelper,
                  v.ExhaustFlame};
  const auto& options = panels.customize.tuningMode.options;
  for (std::size_t i = 0; i < options.size() && i < 8; ++i)
    if (options[i]) flags[i] = options[i]->isOn();
  v.Set_TuningModeOptions(flags[0], flags[1], flags[2], flags[3], flags[4], flags[5], flags[6],
                          flags[7]);
}

}  // namespace gravelon
