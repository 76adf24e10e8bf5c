#include "platform/vehicle/controller_settings.h"

#include "engine/session_resets.h"
#include "platform/vehicle/vehicle_controller.h"

namespace platform {

ControllerSettings& ControllerSettings::Get() {
  static ControllerSettings settings;
  return settings;
}

namespace {
[[maybe_unused]] const bool kSessionReset =
    engine::SessionResets::Add("controller settings", [] { ControllerSettings::Reset(); });
}  // namespace

const std::array<BehaviorPreset, 5>& ControllerSettings::BehaviorPresets() {
  // Racing grips and helps a little; Drift lets the tail go and counter-steers; the
  // arcade presets help a lot; Simulator leaves the driver alone.
  static const std::array<BehaviorPreset, 5> presets{{
      {"Racing", 0.10f, 0.10f, 0.10f, 12, 1.00f, false},
      {"Drift", 0.40f, 0.05f, 0.02f, 25, 0.70f, true},
      {"SemiArcade", 0.50f, 0.50f, 0.20f, 15, 1.10f, false},
      {"Simulator", 0.00f, 0.00f, 0.05f, 8, 0.95f, false},
      {"Fun", 0.80f, 0.80f, 0.30f, 30, 1.30f, true},
  }};
  return presets;
}

bool ControllerSettings::SetBehavior(int index) {
  if (index < 0 || index >= static_cast<int>(BehaviorPresets().size())) return false;
  ControllerSettings& settings = Get();
  settings.overrideBehavior = true;
  settings.behaviorSelectedIndex = index;
  for (VehicleController* controller : VehicleController::All()) controller->OnBehaviorChanged();
  return true;
}

}  // namespace platform
