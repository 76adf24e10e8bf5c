/*
 * Holds a loaded scene back until the loading bar has caught up. LoadSceneHeld starts the load
 * with activation off, and DriveLoadingBar, called each frame, lifts the hold.
 */
#include "core/panel_effects.h"

#include <string>

#include "engine/math_functions.h"

namespace gravelon {

void DriveLoadingBar(const PanelEffects& effects, engine::SceneLoad& load, float dt) {
  engine::Image* bar = effects.loadingBar;
  if (!bar) return;
  float f = bar->fillAmount;
  const float p = load.progress();
  if (effects.loadingText)
    effects.loadingText->text = std::to_string(engine::math::RoundToInt(f * 100.0f)) + " %";
  // The fill aims 0.1 ahead because it has to pass the progress, not just reach it. With the
  // progress held at 0.9 the target is 1.0, and a bar starting from 0 passes 0.9 after about 1.8
  // seconds.
  if (f < p + 0.1f) {
    f = engine::math::StepToward(f, p + 0.1f, 0.5f * dt);
    bar->set_fillAmount(f);
  }
  if (bar->fillAmount > p) load.activateWhenLoaded = true;
}

engine::Sequence LoadSceneHeld(int buildIndex, std::shared_ptr<engine::SceneLoad>* operation) {
  *operation = engine::Scenes::LoadInBackground(buildIndex);
  (*operation)->activateWhenLoaded = false;
  // The wait keeps only this raw pointer, so *operation must hold the load until the sequence
  // ends.
  engine::SceneLoad* load = operation->get();
  co_await engine::WaitUntil([load] { return load->done() && load->progress() >= 0.9f; });
}

}  // namespace gravelon
