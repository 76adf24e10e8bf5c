#pragma once
// Decorates an option toggle of the settings panel (its caption, checkmark colour and
// icon) and runs its action when the player picks it. In a toggle group only the
// option switched on runs its action; the group keeps the picked option selected.
#include <memory>
#include <string>

#include "engine/color.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace gravelon {

class ToggleSetting : public engine::Component {
 public:
  struct ToggleUI {
    engine::Text* textUI = nullptr;
    engine::Image* checkmark = nullptr;
    engine::Image* image = nullptr;
    std::shared_ptr<engine::Texture2D> sprite;
    engine::Color color = engine::Color::white();
  };

  std::string textInfo;
  ToggleUI toggleUI;
  engine::Event<> OnClickDown;

  void OnCreated() override;

 private:
  void Clicked(bool on);
  engine::Toggle* toggle_ = nullptr;
};

}  // namespace gravelon
