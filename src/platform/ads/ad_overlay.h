#pragma once
// The look of a full-screen ad: the game builds the overlay's widgets, the ad service
// drives them (countdown, skip, learn more).
#include <functional>

#include "engine/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace platform::ads {

// The widgets of an overlay, built into its root by an OverlayBuilder.
struct OverlayWidgets {
  engine::Text* title = nullptr;
  engine::Text* countdown = nullptr;
  engine::Button* learnMore = nullptr;
  engine::Button* skip = nullptr;
};
// Fills the "AdOverlay" root (already carrying its canvas) with the overlay's widgets.
using OverlayBuilder = std::function<OverlayWidgets(engine::Entity& root)>;

// The game's overlay builder for every ad shown from now on (empty: a plain overlay).
void SetOverlayBuilder(OverlayBuilder builder);

}  // namespace platform::ads
