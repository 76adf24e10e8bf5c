#pragma once
// Removes its object a fixed time after the object's first frame: one-shot effects,
// debris, sounds left behind.
#include "engine/object.h"

namespace gravelon {

class DestroyObjectT : public engine::Component {
 public:
  float destroyTime = 1;  // s of scaled game time after the first frame

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  double dueAt_ = 0;  // game time (s)
};

}  // namespace gravelon
