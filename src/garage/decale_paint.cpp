#include "garage/decale_paint.h"

#include "engine/render/renderer.h"
#include "garage/main_menu.h"
#include "vehicles/vehicle_properties.h"

namespace gravelon {

engine::MeshRenderer* DecalePaint::Body() const {
  if (!mainMenu || !mainMenu->CurrentVehicle) return nullptr;
  return mainMenu->CurrentVehicle->vehiclePaint.body.myMeshRenderer.get();
}

platform::painting::PaintableTexture* DecalePaint::Canvas() const {
  if (!mainMenu || !mainMenu->CurrentVehicle) return nullptr;
  platform::painting::Paintable* paint = mainMenu->CurrentVehicle->bodyPaint();
  return paint && paint->active() ? &paint->canvas() : nullptr;
}

void DecalePaint::RefreshButtons() {
  platform::painting::PaintableTexture* canvas = Canvas();
  if (redo) redo->interactable = canvas && canvas->CanRedo();
  if (undo) undo->interactable = canvas && canvas->CanUndo();
}

std::optional<platform::painting::MeshHit> DecalePaint::Aim() {
  engine::Camera* eye = engine::Camera::main();
  if (!hitEmitter || !eye) return std::nullopt;
  hitEmitter->target.Reset(Body());
  hitEmitter->maxDistance = kReach;
  return hitEmitter->Cast(eye->transform());
}

void DecalePaint::OnFrame() {
  RefreshButtons();
  const auto hit = Aim();
  if (!hit) return;  // looking at nothing: the brush stays as it is
  transform().set_position(hit->point);

  if (!mainMenu || !mainMenu->orbitCamera) return;
  const glm::vec3 drag = mainMenu->orbitCamera->dragVelocity;
  if (mainMenu->decalCameraMode == 2) {
    brush.angle += drag.x;
  } else if (mainMenu->decalCameraMode == 3) {
    // A horizontal drag widens twice as fast as a vertical one heightens: stamps are
    // mostly stretched along the body.
    brush.scale.x += drag.x / 25.0f;
    brush.scale.y += drag.y / 50.0f;
    brush.scale.z = 1;
  }
}

void DecalePaint::ResetScale() {
  brush.angle = 0;
  brush.scale = glm::vec3(1, 1, 1);
}

void DecalePaint::ClearDecales() {
  if (auto* canvas = Canvas()) canvas->Clear();
  RefreshButtons();
}

void DecalePaint::UndoDecale() {
  if (auto* canvas = Canvas()) canvas->Undo();
  RefreshButtons();
}

void DecalePaint::ReduDecale() {
  if (auto* canvas = Canvas()) canvas->Redo();
  RefreshButtons();
}

void DecalePaint::PrintDecale() {
  // Aim afresh: the camera may have moved since this frame's update. The stamp is
  // itself the undo step, so there is no separate undo point to record.
  if (Aim()) hitEmitter->Emit(brush);
  RefreshButtons();
}

}  // namespace gravelon
