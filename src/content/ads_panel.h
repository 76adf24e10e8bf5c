#pragma once
// The advertisement controller of a scene, and the look of the full-screen ad the
// embedded provider shows (AdOverlay/Title, Countdown, LearnMore, Skip).
#include "engine/object.h"
#include "engine/scene.h"
#include "garage/ads_initializer.h"
#include "platform/ads/ad_overlay.h"

namespace content {

// A root "AdsInitializer" with its controller, identifiers from the game's config.
// Also gives the embedded provider's overlay the game's look.
gravelon::AdsInitializer& AddAdsInitializer(engine::Scene& scene);

// Fills an overlay root with the game's ad widgets.
platform::ads::OverlayWidgets BuildAdOverlay(engine::Entity& root);

}  // namespace content
