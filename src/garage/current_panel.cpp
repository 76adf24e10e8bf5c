/*
 * Passes a button press to the menu, tolerating unset pointers.
 */
#include "garage/current_panel.h"

#include "garage/main_menu.h"

namespace gravelon {

void CurrentPanel::ActivePanel() {
  if (mainMenu) mainMenu->ActiveCurrentPanel(activePanel);
  if (clickSound) clickSound->Play();
}

}  // namespace gravelon
