#include "platform/vehicle/controller_settings.h"

namespace platform {

ControllerSettings& ControllerSettings::Get() {
  static ControllerSettings settings;
  return settings;
}

}  // namespace platform
