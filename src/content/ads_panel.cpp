/*
 * Builds the widgets of the full-screen ad under a given root and registers that builder with the
 * ad platform when a scene gets its ads controller.
 */
#include "content/ads_panel.h"

#include "content/ui_builder.h"

namespace content {

// The result only points at widgets created under root, so it must not be used after root is gone.
platform::ads::OverlayWidgets BuildAdOverlay(engine::Entity& root) {
  if (auto* canvas = root.Get<engine::Canvas>())
    canvas->scaleMode = engine::Canvas::ScaleMode::Expand;
  ui::FullScreenPanel(root, "Backdrop", {0.02f, 0.02f, 0.03f, 0.97f});
  platform::ads::OverlayWidgets w;
  w.title = &ui::Label(root, "Title", "", {{0.5f, 0.5f}, {0, 90}, {1000, 100}}, 64);
  w.countdown = &ui::Label(root, "Countdown", "", {{1, 1}, {-190, -50}, {70, 56}}, 34);
  w.learnMore = &ui::Button(root, "LearnMore", "LEARN MORE", {{0.5f, 0.5f}, {0, -90}, {320, 76}});
  w.skip = &ui::Button(root, "Skip", "Skip", {{1, 1}, {-80, -50}, {130, 56}});
  w.skip->entity().Get<engine::Image>()->color = ui::kAccent;
  return w;
}

// Registers the overlay builder before the controller exists, so the game's look is in place
// first.
gravelon::AdsInitializer& AddAdsInitializer(engine::Scene& scene) {
  platform::ads::SetOverlayBuilder(BuildAdOverlay);
  return scene.CreateRoot("AdsInitializer").Add<gravelon::AdsInitializer>();
}

}  // namespace content
