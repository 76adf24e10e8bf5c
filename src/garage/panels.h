#pragma once
// The garage's panels and the control groups the menu works on, as the scene builds
// them. Pointers are scene objects owned by the garage scene.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/object.h"
#include "engine/ui/color_picker.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "platform/camera/orbit_camera.h"

namespace gravelon {

class DecalePaint;

// The values are fixed (they only grow at the end).
enum class Panels : std::int32_t {
  home = 0,
  garage = 1,
  shop = 2,
  race = 3,
  profile = 4,
  settings = 5,
  coins = 6,
  customize = 7,
  driver = 8,
};

using Toggles = std::vector<engine::Toggle*>;

// Shows choice `index` of a toggle array as chosen, without running its handlers (a
// tab showing the vehicle's state must not change it). An index outside the array
// switches nothing.
inline void SwitchOn(const Toggles& toggles, int index) {
  if (index >= 0 && index < static_cast<int>(toggles.size()) && toggles[index])
    toggles[index]->SetIsOnWithoutNotify(true);
}

struct PanelRecord {
  engine::Entity* root = nullptr;
  platform::OrbitCamera::ViewPreset currentView;
  std::vector<engine::Entity*> SubPanels;  // the panel's tabs; the first opens first
};

struct GaragePanel : PanelRecord {};
struct DriverPanel : PanelRecord {};
struct RacePanel : PanelRecord {};

struct TuningPower {
  struct PowerSliders {
    engine::Slider *enigne = nullptr, *brake = nullptr, *charger = nullptr, *topspeed = nullptr;
  } powerSliders;
  struct PowerButtons {
    engine::Button *enigne = nullptr, *brake = nullptr, *charger = nullptr, *topspeed = nullptr;
  } powerButtons;
};

struct TuningWheels {
  struct WheelsSliders {
    engine::Slider *FrontSuspension = nullptr, *RearSuspension = nullptr, *FrontCamber = nullptr,
                   *RearCamber = nullptr, *FrontOffset = nullptr, *RearOffset = nullptr,
                   *FrontWidthSize = nullptr, *RearWidthSize = nullptr, *FrontHightSize = nullptr,
                   *RearHightSize = nullptr;
  } wheelsSliders;
  struct WheelsToggles {
    engine::Toggle *Suspension = nullptr, *Camber = nullptr, *Offset = nullptr,
                   *WidthSize = nullptr, *HightSize = nullptr;
  } wheelsToggles;
};

struct TuningSounds {
  struct EngineSounds {
    Toggles bike, car, sport, heavy;
  } enignes;
  Toggles charger, shifting, gearboxes, muffler, horns;
};

struct TuningMode {
  Toggles type;     // BehaviorTypes order, 5 toggles
  Toggles options;  // ABS, ESP, TCS, NOS, Turbo, SteeringHelper, TractionHelper, ExhaustFlame
};

struct BodyKit {
  engine::InputField* plateInput = nullptr;
  engine::Button* haveRim = nullptr;
  engine::Entity* Rims = nullptr;
  engine::Toggle* haveBodyColor = nullptr;
  engine::Toggle* haveGlassColor = nullptr;
};

struct Decal {
  DecalePaint* decalPaint = nullptr;
  engine::Toggle *Move = nullptr, *Free = nullptr, *Rotate = nullptr, *Size = nullptr;
  engine::ColorPicker* colorPicker = nullptr;
  engine::Slider* Alpha = nullptr;
};

struct Paint {
  engine::ColorPicker *colorPickerBody = nullptr, *colorPickerGlass = nullptr,
                      *colorPickerRim = nullptr, *colorPickerLights = nullptr,
                      *colorPickerBrakeLights = nullptr, *colorPickerNeonLights = nullptr,
                      *colorPickerSmoke = nullptr;
  engine::Slider *BodyRef = nullptr, *GlassRef = nullptr, *RimRef = nullptr, *GlassAlpha = nullptr;
  engine::Toggle *neonLight = nullptr, *policeLight = nullptr;
  Decal decale;
};

struct CustomizedCharacterDriver {
  Toggles skins, eyewears, hats, bodys, bottoms, shoes;
};

struct CustomizePanel : PanelRecord {
  TuningPower tuningPower;
  TuningWheels tuningWheels;
  TuningSounds tuningSounds;
  TuningMode tuningMode;
  BodyKit bodyKit;
  Paint paint;
  CustomizedCharacterDriver driver;
};

struct ShopPanel : PanelRecord {
  engine::Text *vehicleName = nullptr, *vehiclePrice = nullptr, *CurrentVehicle = nullptr,
               *VehicleNum = nullptr;
  // The price's colours: one the balance pays, and one it does not.
  engine::Color priceColor = engine::Color::white();
  engine::Color priceTooDearColor{1, 0.3f, 0.25f, 1};
  engine::Button *BuyButton = nullptr, *CustButton = nullptr;
  engine::AudioSource* buySound = nullptr;
  struct VehiclePower {
    engine::Slider *enigne = nullptr, *brake = nullptr, *turbo = nullptr, *topspeed = nullptr;
  } vehiclePower;
};

struct ProfilePanel : PanelRecord {
  struct PlayerInfo {
    engine::Text *coins = nullptr, *events = nullptr, *UserName = nullptr;
    engine::Image* UserImage = nullptr;
  } playerInfo;
};

// The settings logic keeps its own references to these controls; the units are one
// toggle (on: km/h), so speedUnitMPH stays empty.
struct SettingsPanel : PanelRecord {
  struct GamePlay {
    engine::Toggle *speedUnitKMH = nullptr, *speedUnitMPH = nullptr, *trafficSystem = nullptr;
  } gamePlay;
  struct Controls {
    engine::Toggle *buttons = nullptr, *steer = nullptr, *gyro = nullptr;
    engine::Slider* sensitivity = nullptr;
    engine::Toggle* vibrate = nullptr;
  } controls;
  struct Graphics {
    engine::Toggle *low = nullptr, *medium = nullptr, *high = nullptr, *ultra = nullptr;
  } graphics;
  struct Sounds {
    engine::Slider *game = nullptr, *music = nullptr, *vehicle = nullptr;
  } sounds;
};

struct CoinsPanel : PanelRecord {
  std::string packageName;  // the store identifier setting
  struct CoinButtons {
    engine::Button *ads = nullptr, *rate = nullptr, *youtube = nullptr, *instagram = nullptr;
    engine::Text *textRate = nullptr, *textYoutube = nullptr, *textInstagram = nullptr;
  } coinButtons;
};

struct MainPanels {
  GaragePanel garage;
  CustomizePanel customize;
  DriverPanel driver;
  ShopPanel shop;
  RacePanel race;
  ProfilePanel profile;
  SettingsPanel settings;
  CoinsPanel coins;
};

}  // namespace gravelon
