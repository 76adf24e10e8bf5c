/*
 * Builds one canvas through the game's UI builder and connects the caller's two callbacks to it.
 */
#include "support/game_widgets.h"

#include "content/ui_builder.h"

namespace gravelon::testing {

void AddGameWidgets(engine::Scene& scene, std::function<void()> clicked,
                    std::function<void(const std::string&)> edited) {
  namespace ui = content::ui;
  auto& canvas = ui::Canvas(scene.CreateRoot("Canvas"));
  ui::Button(canvas, "Go", "GO", {{0.5f, 0.5f}, {0, 200}, {200, 60}}, clicked);
  // Spans x 700 to 740 over Go's 540 to 740, so Go's left 160 units stay uncovered.
  ui::Panel(canvas, "Cover", {{0.5f, 0.5f}, {80, 200}, {40, 60}});
  ui::Toggle(canvas, "Switch", "ON", {{0.5f, 0.5f}, {0, 100}, {200, 50}});
  ui::Slider(canvas, "Volume", {{0.5f, 0.5f}, {0, 0}, {400, 30}}, 0, 10);
  ui::Dropdown(canvas, "Pick", {{0.5f, 0.5f}, {0, -100}, {200, 40}}, {"a", "b", "c"});
  auto& field = ui::InputField(canvas, "Name", {{0.5f, 0.5f}, {-300, -200}, {300, 50}}, "name", 5);
  field.onEndEdit.AddListener(std::move(edited));
  ui::ColorPicker(canvas, "Paint", {{0.5f, 0.5f}, {400, 0}, {200, 160}});
  auto& locked = ui::Node(canvas, "Locked", {{0.5f, 0.5f}, {-400, 200}, {200, 60}});
  locked.Add<engine::CanvasGroup>().interactable = false;
  // The last use of `clicked`, so it may be moved here; Go needed it intact earlier.
  ui::Button(locked, "Inside", "NO", {{0.5f, 0.5f}, {0, 0}, {200, 60}}, std::move(clicked));
}

}  // namespace gravelon::testing
