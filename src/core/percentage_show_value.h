#pragma once
// Shows a slider's value as a whole percentage ("50%") on the text of its object.
#include "engine/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace gravelon {

class PercentageShowValue : public engine::Component {
 public:
  engine::Text* percentageText = nullptr;
  engine::Slider* percentageSlider = nullptr;

  void OnCreated() override;
  // Bound to the slider's change.
  void textUpdate();
};

}  // namespace gravelon
