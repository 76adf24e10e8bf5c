// The customize panel with its tabs and the driver panel (to be filled in).
#include "content/garage/garage_panels.h"
#include "content/ui_builder.h"

using gravelon::MainMenu;
namespace ui = content::ui;

namespace content::garage {
void BuildCustomizePanel(engine::GameObject& panels, MainMenu& menu) {
  auto& root = ui::Stretched(panels, "Customize");
  root.SetActive(false);
  menu.panels.customize.root = &root;
}
void BuildDriverPanel(engine::GameObject& panels, MainMenu& menu) {
  auto& root = ui::Stretched(panels, "Driver");
  root.SetActive(false);
  menu.panels.driver.root = &root;
}
}  // namespace content::garage
