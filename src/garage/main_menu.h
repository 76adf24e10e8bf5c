#pragma once
// The garage's controller. This is its outline as the dialogs use it; the garage
// itself (panels, shop, customisation) fills it in.
#include "engine/audio/audio.h"
#include "engine/object.h"

namespace gravelon {

class VehicleProperties;
class CustomizedCharacter;

class MainMenu : public engine::Component {
 public:
  static inline MainMenu* manage = nullptr;

  engine::AudioSource* clickSound = nullptr;
  engine::AudioSource* clearSound = nullptr;
  VehicleProperties* CurrentVehicle = nullptr;
  CustomizedCharacter* DriverSkin = nullptr;
  int currentVehicleGarage = 0;
  int currentVehicleType = 0;

  void Awake() override { manage = this; }
  void OnDestroy() override {
    if (manage == this) manage = nullptr;
  }

  // Adds `value` coins (negative to spend).
  virtual void saveCoin(int /*value*/) {}
  virtual void BuyCurrentVehicle() {}
  virtual void BuyCurrentTuningPower() {}
  virtual void ClearCurrentVehicle() {}
  virtual void ExitGame() {}
  virtual void InstantiateVehicle(int /*index*/, int /*type*/) {}
};

}  // namespace gravelon
