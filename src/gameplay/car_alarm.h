#pragma once
// A parked car's alarm: the player's knock shows `carAlarm` (its flashing lights and
// sound) for a random 5 to 20 s of game time. Lives on the parked car.
#include "engine/object.h"
#include "engine/sequence.h"

namespace gravelon {

class CarAlarm : public engine::Component {
 public:
  static constexpr float kShortest = 5, kLongest = 20;  // s

  engine::Handle<engine::Entity> carAlarm;

  // A knock while it sounds starts it over.
  void AlarmActive();

 private:
  engine::Sequence Sound();
  int run_ = 0;
};

}  // namespace gravelon
