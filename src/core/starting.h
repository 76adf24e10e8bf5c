#pragma once
// The boot scene's controller: opens the profile store, applies the music volume, shows
// the version and a background that drifts with tilt, and on start fades out, runs the
// loading bar and brings in the garage (scene 1).
#include <memory>

#include "core/panel_effects.h"
#include "engine/audio/audio.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "engine/template.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace gravelon {

class Starting : public engine::Component {
 public:
  PanelEffects panelEffects;
  engine::Transform* CanvasRoot = nullptr;
  engine::Text* gameVersion = nullptr;
  bool startingGame = false;
  std::shared_ptr<engine::SceneLoad> sceneLoadingOperation;
  engine::RectTransform* background = nullptr;
  bool CloudDataLoaded = false;
  engine::AudioMixer* musicMixer = nullptr;
  float gyroInputX = 0, gyroInputY = 0;

  // Bound to the start button.
  void StartGame();

  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  engine::Sequence WaitThenLoad();
  engine::Sequence LoadSceneSequence();
};

}  // namespace gravelon
