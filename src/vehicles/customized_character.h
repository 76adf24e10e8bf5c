#pragma once
// The rider's skin and clothing. This is its outline as the dialogs use it; the rider
// fills it in.
#include "engine/object.h"

namespace gravelon {

class CustomizedCharacter : public engine::Component {
 public:
  virtual void SaveSkin() {}
  virtual void LoadFromDevice() {}
};

}  // namespace gravelon
