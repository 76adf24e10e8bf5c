#pragma once
// The layout check: what the loaded scenes' canvases show, laid out on a screen as the
// desktop lays them out, against five rules. Every visible widget lies on the screen and
// inside its panel (the nearest visible image it lies in), and is not partly hidden under
// a panel drawn after it; no two widgets a player can press overlap unless a later one
// covers one of them whole (a dialog, a menu over the HUD); no text needs more room than
// its rectangle at the size it is drawn at, measured with the renderer's own fonts and
// text layout.
#include <cstddef>
#include <glm/vec2.hpp>
#include <set>
#include <string>
#include <vector>

#include "desktop/ui/font.h"

namespace gravelon::testing {

class UiLayoutCheck {
 public:
  explicit UiLayoutCheck(desktop::FontLibrary& fonts) : fonts_(fonts) {}

  // Checks what is shown now on `screen` (pixels); `state` names it in the problems.
  void Check(const std::string& state, glm::vec2 screen);

  struct Problem {
    std::string state, screen, path;
    std::string rule;  // "off the screen", "outside its panel", "partly under", "overlap", "text"
    std::string what;  // with the rectangles and sizes found
  };
  const std::vector<Problem>& problems() const { return problems_; }
  // One line a widget and rule: the first time it was found, and how often.
  std::string Summary(std::size_t lines) const;
  // What was checked: states, widget paths, and widgets checked over states and screens.
  std::size_t states() const { return states_.size(); }
  std::size_t widgets() const { return paths_.size(); }
  std::size_t widgetChecks() const { return widgetChecks_; }

 private:
  desktop::FontLibrary& fonts_;
  std::vector<Problem> problems_;
  std::set<std::string> states_, paths_;
  std::size_t widgetChecks_ = 0;
};

}  // namespace gravelon::testing
