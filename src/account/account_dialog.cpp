/*
 * Fills a spawned dialog's texts and wires its two buttons so that either one runs its own action
 * and then closes the dialog. Widgets left null are skipped.
 */
#include "account/account_dialog.h"

namespace gravelon {
namespace {

void Caption(engine::Button* button, const std::string& label) {
  if (!button) return;
  if (auto* text = button->entity().FindInChildren<engine::Text>()) text->text = label;
}

// The action runs first: it may read the dialog's field, and may open another dialog.
void Bind(AccountDialog& dialog, engine::Button* button, std::function<void()> action) {
  if (!button) return;
  // Without this, opening the same dialog again would stack listeners, and one click would run the
  // earlier action too.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener([&dialog, action = std::move(action)] {
    // An empty action is allowed: the button then only closes the dialog.
    if (action) action();
    dialog.Close();
  });
}

}  // namespace

void AccountDialog::Open(const std::string& titleText, const std::string& massageText,
                         const std::string& confirmLabel, std::function<void()> onConfirm,
                         const std::string& otherLabel, std::function<void()> onOther) {
  if (title) title->text = titleText;
  if (massage) massage->text = massageText;
  Caption(confirm, confirmLabel);
  Caption(other, otherLabel);
  Bind(*this, confirm, std::move(onConfirm));
  Bind(*this, other, std::move(onOther));
}

void AccountDialog::Close() { engine::Destroy(&entity()); }

}  // namespace gravelon
