#pragma once
// A vehicle's customisation record. This is its outline as the dialogs use it; the
// vehicle record fills it in.
#include "engine/object.h"

namespace gravelon {

class VehicleProperties : public engine::Component {
 public:
  virtual void SaveVehicle() {}
};

}  // namespace gravelon
