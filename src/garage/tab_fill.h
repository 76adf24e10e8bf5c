#pragma once
// Runs a garage tab's fill when the tab opens, and again when what it shows is replaced
// under it (the vehicle rebuilt by a declined save or a clear, the rider redressed by a
// declined skin dialog). The fill waits for the next frame: a vehicle built in this one
// loads its customisation on its first frame.
#include <cstdint>
#include <functional>

#include "engine/color.h"
#include "engine/object.h"
#include "engine/sequence.h"
#include "engine/ui/graphic.h"

namespace gravelon {

class TabFill : public engine::Component {
 public:
  std::function<void()> fill;
  std::function<std::uintptr_t()> watch;  // what the tab shows; a change fills it again
  engine::Image* tabButton = nullptr;     // lit while the tab is open
  engine::Color litColor{1, 1, 1, 1};
  engine::Color idleColor{1, 1, 1, 1};

  void OnActivated() override;
  void OnDeactivated() override;
  void OnFrame() override;

 private:
  void Schedule();
  engine::Sequence FillSoon();
  bool pending_ = false;
  std::uintptr_t shown_ = 0;
};

}  // namespace gravelon
