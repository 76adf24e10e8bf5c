#include "core/game_loading.h"

#include "engine/mathf.h"
#include "engine/time.h"

namespace gravelon {

void GameLoading::Awake() { manage = this; }

void GameLoading::OnDestroy() {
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

void GameLoading::Update() {
  if (!loadingPanel.panel) return;
  loadingTimer = engine::Mathf::MoveTowards(loadingTimer, 0, engine::Time::deltaTime());
  if (loadingTimer == 0) HideLoading();
}

}  // namespace gravelon
