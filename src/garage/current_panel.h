#pragma once
// On every navigation button: opens its panel, then clicks.
#include "engine/audio/audio.h"
#include "engine/object.h"
#include "garage/panels.h"

namespace gravelon {

class MainMenu;

class CurrentPanel : public engine::Component {
 public:
  MainMenu* mainMenu = nullptr;
  Panels activePanel = Panels::garage;
  engine::AudioSource* clickSound = nullptr;

  // Bound to the button's click.
  void ActivePanel();
};

}  // namespace gravelon
