#pragma once
// Sits on the music player (tagged "music"): the first one lives on through every
// scene, and a copy that a later visit to the boot scene creates removes itself.
#include "engine/object.h"

namespace gravelon {

class DontDestroy : public engine::Component {
 public:
  void OnCreated() override;
};

}  // namespace gravelon
