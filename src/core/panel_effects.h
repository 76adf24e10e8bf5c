#pragma once
// The fade and loading-bar overlays a scene shows while it hands over to the next one.
#include <memory>
#include "engine/template.h"

#include "engine/scene.h"
#include "engine/sequence.h"
#include "engine/ui/graphic.h"

namespace gravelon {

struct PanelEffects {
  const engine::Template* fadeOut = nullptr;  // a copy plays the fade
  engine::Entity* loadingPanel = nullptr;
  engine::Image* loadingBar = nullptr;  // fill 0..1
  engine::Text* loadingText = nullptr;
};

// One frame of the loading bar while `load` runs: the text shows the fill as a whole
// percentage, the fill moves toward progress + 0.1 at 0.5 a second, and once the fill
// is past the progress the new scene may activate. A held load stops at 0.9, so the
// bar decides the moment the next scene appears.
void DriveLoadingBar(const PanelEffects& effects, engine::SceneLoad& load, float dt);

// Starts loading scene `buildIndex` with its activation held back, keeps the load in
// `*operation` (where the loading bar finds it), and ends once the load is done. The
// caller's component owns `*operation`, and the sequence ends with it.
engine::Sequence LoadSceneHeld(int buildIndex, std::shared_ptr<engine::SceneLoad>* operation);

}  // namespace gravelon
