#pragma once
// The account's own dialogs, spawned on top of the scene's other dialogs: the photo path
// entry (when the desktop has no file chooser) and the choice between the cloud copy of
// the profile and this device's. The template (built by the scene) supplies the widgets;
// the account service fills the texts and binds the two buttons each time it opens one.
#include <functional>
#include <string>

#include "engine/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace gravelon {

class AccountDialog : public engine::Component {
 public:
  engine::Text* title = nullptr;
  engine::Text* massage = nullptr;
  engine::InputField* input = nullptr;  // the path entry's field; null in the choice dialog
  engine::Button* confirm = nullptr;
  engine::Button* other = nullptr;

  // Texts, button captions and what each button does before the dialog closes.
  void Open(const std::string& titleText, const std::string& massageText,
            const std::string& confirmLabel, std::function<void()> onConfirm,
            const std::string& otherLabel, std::function<void()> onOther);
  // Closes it (at the end of the frame) without running either button's action.
  void Close();
};

}  // namespace gravelon
