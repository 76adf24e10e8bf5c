#pragma once
// Shows `notice` while the client is taking its seat back after a lost link, and hides it
// otherwise, so a player whose car stopped answering knows why. The client tells no event
// for that state, so it is read each frame.
#include "engine/object.h"

namespace gravelon {

class ReconnectNotice : public engine::Component {
 public:
  engine::Entity* notice = nullptr;

  void OnFrame() override;
};

}  // namespace gravelon
