/*
 * Shows the overlay with its texts and runs a countdown that ends by hiding it. Each ShowLoading
 * starts the 20 seconds again.
 */
#include "core/game_loading.h"

#include "engine/game_clock.h"
#include "engine/math_functions.h"

namespace gravelon {

void GameLoading::OnCreated() { manage = this; }

void GameLoading::OnDestroyed() {
  // A newer instance may have taken manage over already; its pointer must survive this one's end.
  if (manage == this) manage = nullptr;
}

void GameLoading::ShowLoading(const std::string& titleText, const std::string& massageText) {
  if (loadingPanel.title) loadingPanel.title->text = titleText;
  if (loadingPanel.massage) loadingPanel.massage->text = massageText;
  if (loadingPanel.panel) loadingPanel.panel->SetActive(true);
  loadingTimer = 20;
}

void GameLoading::HideLoading() {
  if (loadingPanel.panel) loadingPanel.panel->SetActive(false);
}

void GameLoading::OnFrame() {
  if (!loadingPanel.panel) return;
  loadingTimer = engine::math::StepToward(loadingTimer, 0, engine::GameClock::frameSeconds());
  // The timer stays at 0 once it gets there, so a panel switched on without ShowLoading is hidden
  // again at the next frame.
  if (loadingTimer == 0) HideLoading();
}

}  // namespace gravelon
