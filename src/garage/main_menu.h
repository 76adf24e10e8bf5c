#pragma once
// The garage's controller: the eight panels and the switching between them, the
// displayed vehicle, the customisation handlers, the coin balance, the start of a game
// and the clear-data sequence. Split by panel: main_menu.cpp (panels and navigation),
// main_menu_shop.cpp (browsing and buying), main_menu_tuning.cpp (power, wheels, sounds,
// mode), main_menu_paint.cpp (paint, lights, decals, rider), main_menu_coins.cpp (coins
// and the game start).
#include <memory>
#include <string>

#include "core/dialog_actions.h"
#include "core/notification_mode.h"
#include "core/panel_effects.h"
#include "engine/audio/audio.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "engine/session_resets.h"
#include "garage/panels.h"
#include "platform/camera/orbit_camera.h"

namespace gravelon {

class VehicleList;
class VehicleProperties;
class CustomizedCharacter;
class AdsInitializer;

class MainMenu : public engine::Component {
 public:
  static inline MainMenu* manage = nullptr;

  Panels currentPanel = Panels::garage;
  VehicleList* myVehicleList = nullptr;
  engine::Transform* vehicleRoot = nullptr;
  engine::Transform* CanvasRoot = nullptr;
  engine::Transform* vehicleInfo = nullptr;
  platform::OrbitCamera* orbitCamera = nullptr;
  AdsInitializer* adsInitializer = nullptr;
  engine::Entity* EditGarage = nullptr;
  engine::Entity* DecalGarage = nullptr;
  int currentVehicleType = 0;
  MainPanels panels;
  std::vector<engine::Entity*> PanelsList;
  PanelEffects panelEffects;
  CustomizedCharacter* DriverSkin = nullptr;
  VehicleProperties* CurrentVehicle = nullptr;
  VehicleProperties* CurrentVehiclePrefab = nullptr;
  int currentVehicleIndex = 0;
  int vegicleIndexCount = 1;
  static inline int myVehcileCount = 0;
  static inline const bool sessionReset_ = engine::SessionResets::Add("MainMenu", [] {
    manage = nullptr;
    myVehcileCount = 0;
  });
  engine::AudioSource* clickSound = nullptr;
  engine::AudioSource* clearSound = nullptr;
  int playerEvents = 0;
  int playerCoins = 0;
  int decalCameraMode = 0;
  float currentBodyRef = 0, currentGlassRef = 0, currentRimRef = 0;
  int cuurentBodyPattern = 0, cuurentRimPattern = 0, currentBodyMatcap = 0, currentRimMatcap = 0;
  float currentGlassAlpha = 0;
  bool DecalMode = false;
  bool startingGame = false;
  std::shared_ptr<engine::SceneLoad> sceneLoadingOperation;
  int currentWeather = 0;
  int currentTuningPower = 0;
  int currentVehicleShop = 0;
  int currentVehicleGarage = 0;
  int currentVehicleIndexShop = 0;
  std::string currentPrefabPath;

  // ---- panels and navigation ----
  void ActiveCurrentPanel(Panels current);
  void FadeOutImage();
  void ExitGameConfirm();
  void ExitGame();
  engine::Sequence ResetGame();
  engine::Sequence ResetMenu();

  // ---- browsing and buying ----
  void ChangeVehicleType(int currentType);
  void NextVehicle();
  void PreviousVehicle();
  void ChangeCurrentVehicle();
  void InstantiateVehicle(int current, int type);
  void GetVehcileInfo();
  void ConfirmBuyVehicle();
  void BuyCurrentVehicle();
  void CustomizeVehicle();
  void ConfirmClearCurrentVehicle();
  void ClearCurrentVehicle();
  void ConfirmSaveVehicle();

  // ---- tuning: power, wheels, sounds, mode ----
  void GetVehcileTuningPower();
  void GetVehcileTuningWheels();
  void GetVehcileTuningSounds();
  void GetVehcileTuningMode();
  void ConfirmBuyTuningPower(int current);
  void BuyCurrentTuningPower();
  void SetFrontSuspensionDistancesBySlider(engine::Slider* slider);
  void SetRearSuspensionDistancesBySlider(engine::Slider* slider);
  void SetFrontCambersBySlider(engine::Slider* slider);
  void SetRearCambersBySlider(engine::Slider* slider);
  void SetFrontOffsetBySlider(engine::Slider* slider);
  void SetRearOffsetBySlider(engine::Slider* slider);
  void SetFrontWidthSizeBySlider(engine::Slider* slider);
  void SetRearWidthSizeBySlider(engine::Slider* slider);
  void SetFrontHightSizeBySlider(engine::Slider* slider);
  void SetRearHightSizeBySlider(engine::Slider* slider);
  void SetBikeEngineSound(int i);
  void SetCarEngineSound(int i);
  void SetSportEngineSound(int i);
  void SetHeavyEngineSound(int i);
  void SetTurboChargerSound(int i);
  void SetGearboxSound(int i);
  void SetShiftingSound(int i);
  void SetMufflerSound(int i);
  void SetHornSound(int i);
  engine::Sequence VehcileGasPedal();
  engine::Sequence playHorn();
  void SetModeType(int current);
  void SetModeOption();

  // ---- paint, lights, decals, rider ----
  void SetWheelStyle(int current);
  void SetPlateStyle();
  void SetPaintPattern(int current);
  void SetBodyMatcap(int current);
  void SetPaintBodyRef();
  void SetPaintStyle();
  void SetPaintGlassStyle();
  void SetRimPattern(int current);
  void SetRimMatcap(int current);
  void SetRimRef();
  void SetRimStyle();
  void LightStatus(bool lightOn);
  void SetNeonLight();
  void SetPoliceLight();
  void SetLightStyle();
  void SetBrakeLightStyle();
  void SetNeonLightStyle();
  void GetExtraLights();
  void SmokeStatus(bool smokeOn);
  void SetSmokeStyle();
  void CurrentDecal(engine::Image* image);
  void EnterDecalMode();
  void ExitDecalMode();
  void DecalCameraStatus(int value);
  void GetDriverSkin();
  void SetCharacterBodyMaterial(int i);
  void SetCharacterHeadEyewear(int i);
  void SetCharacterHeadHat(int i);
  void SetCharacterBodyTop(int i);
  void SetCharacterBodyBottom(int i);
  void SetCharacterFootShoes(int i);
  void ConfirmSaveSkin();

  // ---- coins and the game start ----
  void saveCoin(int value);
  engine::Sequence animateCoinsText(int coin, int value);
  void GetFreeCoins();
  void ClickAdsButton();
  void ClickRateButton();
  void ClickInstaButton();
  void ClickYoutubeButton();
  void SetWheaterType(int current);
  void StartGame();
  engine::Sequence LoadLevelGame(float waitTime);
  engine::Sequence LoadLevelAsync();

  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  void FollowDecalColour();
  void ShowBodyKitControls();
  // The displayed vehicle's price in the warning colour while it is for sale and dearer
  // than the balance, before anyone presses BUY.
  void ShowPriceColor();
  void PayOnce(const char* key, engine::Text* caption, const std::string& link);
  // Binds the confirm buttons of the garage's dialogs to this menu while it is loaded.
  void BindDialogActions();
  GarageDialogActions dialogActions_;
  // The orbit camera's upper angle limit outside decal mode, which decal mode raises.
  float normalUpperAngle_ = 60;
};

}  // namespace gravelon
