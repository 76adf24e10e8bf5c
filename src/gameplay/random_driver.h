#pragma once
// A traffic car's driver with a look of its own: a random skin and clothes, chosen a
// frame after it appears (the rider first takes the player's stored look). On the
// rider object of a traffic car.
#include "engine/object.h"
#include "engine/sequence.h"

namespace gravelon {

class RandomDriver : public engine::Component {
 public:
  void OnFirstFrame() override { StartSequence(Dress()); }

 private:
  engine::Sequence Dress();
};

}  // namespace gravelon
