#pragma once
// The colour-grading effect on a camera. While the component is enabled, the renderer
// maps every colour its camera draws through `lookupTable`; disabled, colours are
// unchanged. The UI is drawn after it and keeps its own colours.
#include <memory>

#include "engine/object.h"
#include "engine/texture.h"

namespace platform {

class ColorGrading : public engine::Component {
 public:
  // A strip of 16 slices of 16 x 16 pixels (256 x 16): red grows across a slice, green
  // up it, blue from slice to slice. Null: no grading even when enabled.
  std::shared_ptr<engine::Texture2D> lookupTable;
  float intensity = 1;  // 0 original colours .. 1 fully graded

  // The table and its amount reach the camera on this entity every frame, so a table
  // or intensity changed while the effect runs shows at once.
  void OnLateFrame() override;
  void OnDeactivated() override;
};

}  // namespace platform
