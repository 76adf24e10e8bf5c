// What the garage's dialogs do when the player confirms them.
#include "engine/log.h"
#include "garage/main_menu.h"
#include "vehicles/customized_character.h"
#include "vehicles/vehicle_properties.h"

namespace gravelon {

// Fills the table of callbacks behind the garage's dialogs and publishes its address through
// DialogActions::garage. Each callback captures this menu, so a confirmation acts on the vehicle
// or rider shown at that moment, not on the one shown when the dialog opened.
void MainMenu::BindDialogActions() {
  dialogActions_ = {
      .playClick =
          [this] {
            if (clickSound) clickSound->Play();
          },
      .buyVehicle = [this] { BuyCurrentVehicle(); },
      .buyTuning =
          [this](int tuningPower) {
            // A negative value keeps the upgrade last chosen in ConfirmBuyTuningPower.
            if (tuningPower >= 0) currentTuningPower = tuningPower;
            BuyCurrentTuningPower();
          },
      .clearVehicle =
          [this] {
            ClearCurrentVehicle();
            if (clearSound) clearSound->Play();
          },
      .saveVehicle =
          [this] {
            if (CurrentVehicle)
              CurrentVehicle->SaveVehicle();
            else
              engine::log::Warning("SaveVehicle: no vehicle is shown");
          },
      .dontSaveVehicle = [this] { InstantiateVehicle(currentVehicleGarage, currentVehicleType); },
      .saveSkin =
          [this] {
            if (DriverSkin) DriverSkin->SaveSkin();
          },
      .dontSaveSkin =
          [this] {
            if (DriverSkin) DriverSkin->LoadFromDevice();
          },
      .clearData = [this] { ExitGame(); },
  };
  // The pointer leads to a member, so it is valid only while this menu exists.
  DialogActions::garage = &dialogActions_;
}

}  // namespace gravelon
