#include "core/percentage_show_value.h"

#include "engine/mathf.h"

namespace gravelon {

void PercentageShowValue::Awake() {
  percentageText = GetComponent<engine::Text>();
  textUpdate();
}

void PercentageShowValue::textUpdate() {
  if (!percentageText || !percentageSlider) return;
  percentageText->text =
      std::to_string(engine::Mathf::RoundToInt(percentageSlider->value() * 100.0f)) + "%";
}

}  // namespace gravelon
