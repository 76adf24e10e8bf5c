#pragma once
// The game's own dashboard buttons (types 20 to 26, after the vehicle controller's own
// 0 to 19): pause, resume, garage, restart, checkpoint reset and the chat input. On its
// first frame a button hides itself where it has no use: the chat buttons offline, the
// restart button online.
#include "engine/object.h"

namespace gravelon {

class GameButton : public engine::Component {
 public:
  enum class ButtonType {
    Puase = 20,
    Resume = 21,
    Garage = 22,
    Restart = 23,
    ResetCheckpoint = 24,
    Chat = 25,
    Friends = 26,
  };
  ButtonType type = ButtonType::Puase;

  void Press();  // what a click does: the scene binds the button's click to it
  void OnFirstFrame() override;
};

}  // namespace gravelon
