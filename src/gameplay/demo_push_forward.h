#pragma once
// Sends its rigid body off along its forward direction once, on its first frame (a
// demo car rolling into the scene, a crate knocked over).
#include "engine/object.h"

namespace gravelon {

class DemoPushForward : public engine::Component {
 public:
  float force = 10;  // N, applied for one physics step

  void OnFirstFrame() override;
};

}  // namespace gravelon
