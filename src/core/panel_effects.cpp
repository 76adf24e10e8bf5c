#include "core/panel_effects.h"

#include <string>

#include "engine/mathf.h"

namespace gravelon {

void DriveLoadingBar(const PanelEffects& effects, engine::AsyncOperation& load, float dt) {
  engine::Image* bar = effects.loadingBar;
  if (!bar) return;
  float f = bar->fillAmount;
  const float p = load.progress();
  if (effects.loadingText)
    effects.loadingText->text = std::to_string(engine::Mathf::RoundToInt(f * 100.0f)) + " %";
  if (f < p + 0.1f) {
    f = engine::Mathf::MoveTowards(f, p + 0.1f, 0.5f * dt);
    bar->set_fillAmount(f);
  }
  if (bar->fillAmount > p) load.allowSceneActivation = true;
}

engine::Sequence LoadSceneHeld(int buildIndex, std::shared_ptr<engine::AsyncOperation>* operation) {
  *operation = engine::SceneManager::LoadSceneAsync(buildIndex);
  (*operation)->allowSceneActivation = false;
  engine::AsyncOperation* load = operation->get();
  co_await engine::WaitUntil([load] { return load->isDone() && load->progress() >= 0.9f; });
}

}  // namespace gravelon
