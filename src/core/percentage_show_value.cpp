/*
 * Multiplies the slider's value by 100 and rounds it, so 0.456 shows as "46%".
 */
#include "core/percentage_show_value.h"

#include "engine/math_functions.h"

namespace gravelon {

void PercentageShowValue::OnCreated() {
  percentageText = Get<engine::Text>();
  // Shows the starting value, before the slider has reported a change.
  textUpdate();
}

void PercentageShowValue::textUpdate() {
  if (!percentageText || !percentageSlider) return;
  percentageText->text =
      std::to_string(engine::math::RoundToInt(percentageSlider->value() * 100.0f)) + "%";
}

}  // namespace gravelon
