/*
 * Names the profile entries that hold one vehicle's customisation, so that saving, loading and
 * clearing address the same values. Key joins a prefix to the vehicle's ID, and ClearVehicle walks
 * the array of prefixes to remove a whole set. That array has to stay in step with what
 * SaveVehicle writes: a prefix missing from it outlives a clear, unless ClearVehicle deals with it
 * separately as it does with the decal.
 */
#pragma once
// The per-vehicle profile keys: a fixed prefix immediately followed by the vehicle's ID.
#include <array>
#include <string>
#include <string_view>

namespace gravelon::vehicle_keys {

// The text of each constant is the stored name itself. Changing a string leaves the values in
// existing profiles unread, and the loaders then take their defaults.
inline constexpr std::string_view kPowerEngine = "PowerEngine";
inline constexpr std::string_view kPowerBrake = "PowerBrake";
inline constexpr std::string_view kPowerTurbo = "PowerTurbo";
inline constexpr std::string_view kPowerTopspeed = "PowerTopspeed";
// Loaded with a default of true, so a vehicle that was never saved starts with this option and the
// seven after it switched on.
inline constexpr std::string_view kOptionABS = "OptionABS";
inline constexpr std::string_view kOptionESP = "OptionESP";
inline constexpr std::string_view kOptionTCS = "OptionTCS";
inline constexpr std::string_view kOptionNOS = "OptionNOS";
inline constexpr std::string_view kOptionTURBO = "OptionTURBO";
inline constexpr std::string_view kOptionStreeingHelper = "OptionStreeingHelper";
inline constexpr std::string_view kOptionTractionHelper = "OptionTractionHelper";
inline constexpr std::string_view kOptionExhaustFlame = "OptionExhaustFlame";
inline constexpr std::string_view kModeBehaviorType = "ModeBehaviorType";
// Engine type and engine sound form one choice: LoadFromDevice checks them together and drops both
// when the pair has no template.
inline constexpr std::string_view kCurrentEngineType = "CurrentEngineType";
inline constexpr std::string_view kCurrentEngineSound = "CurrentEngineSound";
inline constexpr std::string_view kCurrentCharger = "CurrentCharger";
inline constexpr std::string_view kCurrentGearbox = "CurrentGearbox";
inline constexpr std::string_view kCurrentShifting = "CurrentShifting";
inline constexpr std::string_view kCurrentMuffler = "CurrentMuffler";
inline constexpr std::string_view kCurrentHorn = "CurrentHorn";
inline constexpr std::string_view kFrontWheelWidthScale = "FrontWheelWidthScale";
inline constexpr std::string_view kRearWheelWidthScale = "RearWheelWidthScale";
inline constexpr std::string_view kFrontWheelHightScale = "FrontWheelHightScale";
inline constexpr std::string_view kRearWheelHightScale = "RearWheelHightScale";
inline constexpr std::string_view kFrontWheelSuspensions = "FrontWheelSuspensions";
inline constexpr std::string_view kRearWheelSuspensions = "RearWheelSuspensions";
inline constexpr std::string_view kFrontWheelCamber = "FrontWheelCamber";
inline constexpr std::string_view kRearWheelCamber = "RearWheelCamber";
inline constexpr std::string_view kFrontWheelOffset = "FrontWheelOffset";
inline constexpr std::string_view kRearWheelOffset = "RearWheelOffset";
inline constexpr std::string_view kLightColor = "LightColor";
inline constexpr std::string_view kBrakeLightColor = "BrakeLightColor";
inline constexpr std::string_view kSmokeColor = "SmokeColor";
inline constexpr std::string_view kNeonColor = "NeonColor";
inline constexpr std::string_view kNeonLight = "NeonLight";
inline constexpr std::string_view kPoliceLight = "PoliceLight";
inline constexpr std::string_view kBodyColor = "BodyColor";
inline constexpr std::string_view kBodyPattern = "BodyPattern";
inline constexpr std::string_view kBodyMatcap = "BodyMatcap";
inline constexpr std::string_view kBodyRef = "BodyRef";
inline constexpr std::string_view kGlassColor = "GlassColor";
// Stored beside GlassColor, although that colour carries the same alpha; on loading, this value is
// the one that counts.
inline constexpr std::string_view kGlassAlpha = "GlassAlpha";
inline constexpr std::string_view kGlassRef = "GlassRef";
// Rim values travel online under other names, for example wheelPattern for RimPattern, so a change
// here does not touch what LoadFromOnline reads.
inline constexpr std::string_view kRimColor = "RimColor";
inline constexpr std::string_view kRimPattern = "RimPattern";
inline constexpr std::string_view kRimMatcap = "RimMatcap";
inline constexpr std::string_view kRimRef = "RimRef";
inline constexpr std::string_view kCurrentWheel = "CurrentWheel";
inline constexpr std::string_view kCurrentPlate = "CurrentPlate";
inline constexpr std::string_view kLight1 = "Light1";
inline constexpr std::string_view kLight2 = "Light2";
// Holds the decal canvas as base64 text. It is not in kCustomisation: ClearVehicle overwrites the
// entry with a blank canvas instead of removing it.
inline constexpr std::string_view kBodyDecale = "BodyDecale";

// The 51 customisation prefixes in the order SaveVehicle writes them.
inline constexpr std::array<std::string_view, 51> kCustomisation = {
    kCurrentEngineType,
    kCurrentEngineSound,
    kCurrentCharger,
    kCurrentGearbox,
    kCurrentShifting,
    kCurrentMuffler,
    kCurrentHorn,
    kPowerEngine,
    kPowerBrake,
    kPowerTurbo,
    kPowerTopspeed,
    kFrontWheelSuspensions,
    kRearWheelSuspensions,
    kFrontWheelCamber,
    kRearWheelCamber,
    kFrontWheelOffset,
    kRearWheelOffset,
    kFrontWheelWidthScale,
    kRearWheelWidthScale,
    kFrontWheelHightScale,
    kRearWheelHightScale,
    kModeBehaviorType,
    kOptionABS,
    kOptionESP,
    kOptionTCS,
    kOptionNOS,
    kOptionTURBO,
    kOptionStreeingHelper,
    kOptionTractionHelper,
    kOptionExhaustFlame,
    kCurrentWheel,
    kCurrentPlate,
    kBodyColor,
    kBodyPattern,
    kBodyMatcap,
    kBodyRef,
    kGlassColor,
    kGlassAlpha,
    kGlassRef,
    kRimColor,
    kRimPattern,
    kRimMatcap,
    kRimRef,
    kLightColor,
    kBrakeLightColor,
    kSmokeColor,
    kNeonColor,
    kNeonLight,
    kPoliceLight,
    kLight1,
    kLight2,
};

// Joins without a separator: prefix BodyRef and ID 12 give BodyRef12. The reserve fits both parts,
// so the appends need no further allocation. The result owns its text, so the two views need to
// live only for the call.
inline std::string Key(std::string_view prefix, std::string_view id) {
  std::string key;
  key.reserve(prefix.size() + id.size());
  key.append(prefix).append(id);
  return key;
}

}  // namespace gravelon::vehicle_keys
