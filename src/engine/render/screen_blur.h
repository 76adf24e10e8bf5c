#pragma once
// A full-screen blur over what a camera sees, on while the component is enabled (the
// pause menu's backdrop). Put it on the camera's object. The desktop renderer draws it;
// headless it is only a flag.
#include "engine/object.h"

namespace engine {

class ScreenBlur : public Component {
 public:
  float radius = 4;  // pixels at 720 lines
};

}  // namespace engine
