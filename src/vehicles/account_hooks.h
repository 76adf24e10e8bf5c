#pragma once
// What the vehicle and rider records need from the account service, which lives above
// them: the cloud save step to start after a save, and the signed-in player's display
// name for a new number plate. The account service sets both when it is created;
// unset, a save uploads nothing and the plate says "GUEST".
#include <functional>
#include <string>

#include "engine/session_resets.h"

namespace gravelon {

struct AccountHooks {
  // Starts the cloud save step (flush and upload for a cloud-backed profile).
  static inline std::function<void()> cloudSave;
  // The authentication service's display name; empty when it has none.
  static inline std::function<std::string()> displayName;

  static void StartCloudSave() {
    if (cloudSave) cloudSave();
  }
  static std::string PlateDefault() {
    std::string name = displayName ? displayName() : std::string();
    return name.empty() ? std::string("GUEST") : name;
  }
  static void Reset() {
    cloudSave = nullptr;
    displayName = nullptr;
  }
  static inline const bool sessionReset_ = engine::SessionResets::Add("account hooks", &Reset);
};

}  // namespace gravelon
