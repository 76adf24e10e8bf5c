#pragma once
// Keeps its object turned toward the main camera about the vertical (a flat sprite
// tree or sign seen from afar); up close, within 10 m, it stays as it is.
#include "engine/object.h"

namespace gravelon {

class RotateAround : public engine::Component {
 public:
  engine::Handle<engine::Entity> target;  // the main camera's object, found at start

  void OnFirstFrame() override;
  void OnFrame() override;
};

}  // namespace gravelon
