#pragma once
// The decal brush in the garage's decal mode: it rides on the point of the displayed
// vehicle's body that the camera looks at, turns or stretches with the player's drag
// (by the menu's decal camera mode), and stamps itself onto the body's paintable
// texture on request. Active only while decal mode is on.
#include <optional>

#include "engine/object.h"
#include "engine/ui/selectable.h"
#include "platform/painting/decal_brush.h"
#include "platform/painting/decal_hit_emitter.h"
#include "platform/painting/paintable_texture.h"

namespace gravelon {

class MainMenu;

class DecalePaint : public engine::Component {
 public:
  static constexpr float kReach = 2000;  // how far the camera's ray looks for the body

  MainMenu* mainMenu = nullptr;
  engine::Button* redo = nullptr;
  engine::Button* undo = nullptr;
  platform::painting::DecalBrush brush;
  platform::painting::DecalHitEmitter* hitEmitter = nullptr;

  // Bound to the decal tab's buttons.
  void ResetScale();
  void ClearDecales();
  void UndoDecale();
  void ReduDecale();
  void PrintDecale();

  void OnActivated() override { RefreshButtons(); }
  void OnFrame() override;

 private:
  // The displayed vehicle's decal canvas; null when its body takes no paint.
  platform::painting::PaintableTexture* Canvas() const;
  engine::MeshRenderer* Body() const;
  // Casts the main camera's view ray onto the displayed body.
  std::optional<platform::painting::MeshHit> Aim();
  // Undo and redo are usable only when the canvas has a step to take.
  void RefreshButtons();
};

}  // namespace gravelon
