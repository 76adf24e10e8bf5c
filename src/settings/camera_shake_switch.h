#pragma once
// The part of the game camera's shake that the settings switch on and off: the settings
// find it on the main camera and set its enabled flag. The shake itself (gameplay)
// derives from it, so the settings need not know the gameplay layer above them.
#include "engine/object.h"

namespace gravelon {

class CameraShakeSwitch : public engine::Component {};

}  // namespace gravelon
