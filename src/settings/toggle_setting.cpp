#include "settings/toggle_setting.h"

namespace gravelon {

void ToggleSetting::OnCreated() {
  if (toggleUI.textUI) toggleUI.textUI->text = textInfo;
  if (toggleUI.checkmark) toggleUI.checkmark->color = toggleUI.color;
  if (toggleUI.image) toggleUI.image->sprite = toggleUI.sprite;

  toggle_ = Get<engine::Toggle>();
  if (!toggle_) return;
  engine::Handle<ToggleSetting> self(this);
  toggle_->onValueChanged.AddListener([self](bool on) {
    if (auto* setting = self.get()) setting->Clicked(on);
  });
}

void ToggleSetting::Clicked(bool on) {
  // Picking an option also switches the previous one off; that is not a pick.
  if (toggle_->group() && !on) return;
  OnClickDown.Invoke();
}

}  // namespace gravelon
