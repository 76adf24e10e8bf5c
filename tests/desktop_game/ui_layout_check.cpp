#include "desktop_game/ui_layout_check.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <unordered_map>

#include "desktop/ui/pointer.h"
#include "desktop/ui/text_layout_cache.h"
#include "engine/object_path.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"
#include "gameplay/on_screen_controls.h"

namespace gravelon::testing {
namespace {

using engine::UiNode;
using engine::UiRect;

constexpr float kSlack = 0.5f;  // pixels: rounding of the layout
constexpr float kAlphaSeen = 0.01f;

std::string Show(const UiRect& r) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%.0f,%.0f)-(%.0f,%.0f)", r.min.x, r.min.y, r.max.x,
                r.max.y);
  return buffer;
}

bool Inside(const UiRect& inner, const UiRect& outer) {
  return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
         inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

bool HasArea(const UiRect& r) { return r.size().x > kSlack && r.size().y > kSlack; }

// Overlapping by more than a pixel each way.
bool Overlap(const UiRect& a, const UiRect& b) {
  return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > 1 &&
         std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > 1;
}

bool Below(const engine::Entity* o, const engine::Entity* ancestor) {
  for (const engine::Entity* up = o->parent(); up; up = up->parent())
    if (up == ancestor) return true;
  return false;
}

const engine::Text* TextOf(const engine::Entity& o) {
  auto* t = o.Get<engine::Text>();
  return t && t->enabled() ? t : nullptr;
}

// Something of the widget is drawn: an image, a raw image or a text with its colour
// showing, or a control the desktop draws itself.
bool Drawn(const UiNode& n) {
  if (n.alpha <= kAlphaSeen || !HasArea(n.rect)) return false;
  for (auto& c : n.object->components()) {
    if (!c->enabled()) continue;
    if (auto* t = dynamic_cast<const engine::Text*>(c.get()))
      if (!t->text.empty() && t->color.a > kAlphaSeen) return true;
    if (auto* i = dynamic_cast<const engine::Image*>(c.get()); i && i->color.a > kAlphaSeen)
      return true;
    if (auto* r = dynamic_cast<const engine::RawImage*>(c.get()); r && r->color.a > kAlphaSeen)
      return true;
    if (engine::IsSelectableKind(c->kind())) return true;
  }
  return false;
}

// A panel: an image that shows, which the widgets placed on it must stay within.
bool IsPanel(const UiNode& n) {
  auto* image = n.object->Get<engine::Image>();
  return image && image->enabled() && n.alpha > kAlphaSeen && image->color.a > kAlphaSeen;
}

// A widget the player presses: an interactable control, or a pad of the on-screen
// controls (worked by touch without a control of its own).
bool Pressable(const UiNode& n, const std::set<const engine::Entity*>& pads) {
  if (!n.interactable || !n.blocksRaycasts || n.alpha <= kAlphaSeen || !HasArea(n.rect))
    return false;
  if (pads.count(n.object)) return true;
  for (auto* s : n.object->GetAll<engine::Selectable>())
    if (s->enabled() && s->IsInteractable()) return true;
  return false;
}

}  // namespace

void UiLayoutCheck::Check(const std::string& state, glm::vec2 screen) {
  states_.insert(state);
  const std::vector<UiNode> nodes = engine::LayoutCanvases(screen);
  const UiRect whole{{0, 0}, screen};
  const std::string shape = std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
  auto report = [&](const UiNode& n, const char* rule, const std::string& what) {
    problems_.push_back({state, shape, engine::PathOf(*n.object), rule, what});
  };

  std::unordered_map<const engine::Entity*, std::size_t> index;
  std::set<const engine::Entity*> pads;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    index[nodes[i].object] = i;
    if (auto* controls = nodes[i].object->Get<OnScreenControls>()) {
      for (engine::Entity* pad : controls->pads) pads.insert(pad);
      pads.insert(controls->wheel);
      pads.insert(controls->joystick);
    }
  }

  std::vector<std::size_t> pressable, drawn;
  std::set<const engine::Entity*> offScreen;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const UiNode& n = nodes[i];
    if (n.depth == 0 || !Drawn(n)) continue;
    ++widgetChecks_;
    paths_.insert(engine::PathOf(*n.object));

    // A backdrop larger than the screen covers it whole; anything else stays on it. What
    // lies on a widget already off the screen is not told again.
    if (!Inside(n.rect, whole) && !Inside(whole, n.rect)) {
      offScreen.insert(n.object);
      bool told = false;
      for (const engine::Entity* up = n.object->parent(); up && !told; up = up->parent())
        told = offScreen.count(up) > 0;
      if (!told) report(n, "off the screen", "at " + Show(n.rect));
    }
    for (const engine::Entity* up = n.object->parent(); up; up = up->parent()) {
      auto it = index.find(up);
      if (it == index.end() || nodes[it->second].depth == 0) break;
      if (!IsPanel(nodes[it->second])) continue;
      if (!Inside(n.rect, nodes[it->second].rect))
        report(n, "outside its panel",
               engine::PathOf(*up) + " " + Show(nodes[it->second].rect) + " at " + Show(n.rect));
      break;
    }

    if (const engine::Text* text = TextOf(*n.object); text && !text->text.empty()) {
      const desktop::TextLayout layout = desktop::LayoutTextWidget(fonts_, *text, n.rect, n.scale);
      if (!desktop::FitsIn(layout, n.rect)) {
        const glm::vec2 need = layout.bounds.size();
        report(n, "text",
               "\"" + text->text + "\" needs " + std::to_string(int(need.x + 0.5f)) + "x" +
                   std::to_string(int(need.y + 0.5f)) + " in " + Show(n.rect));
      }
    }
    if (Pressable(n, pads)) pressable.push_back(i);
    drawn.push_back(i);
  }

  // Partly under a panel drawn later, neither lying on the other: half hidden. Whole
  // under one, it is in a lower layer from there on (a menu over the HUD, a dialog over
  // its screen).
  for (std::size_t i : drawn) {
    const UiNode& n = nodes[i];
    for (std::size_t j = i + 1; j < nodes.size(); ++j) {
      const UiNode& over = nodes[j];
      if (!IsPanel(over) || over.alpha * over.object->Get<engine::Image>()->color.a < 0.5f ||
          Below(over.object, n.object) || Below(n.object, over.object))
        continue;
      if (Inside(n.rect, over.rect)) break;
      if (Overlap(n.rect, over.rect) && !Inside(over.rect, n.rect)) {
        report(n, "partly under",
               engine::PathOf(*over.object) + " " + Show(over.rect) + " at " + Show(n.rect));
        break;
      }
    }
  }

  // Covered whole by something drawn later that takes the clicks: out of reach.
  auto covered = [&](std::size_t i) {
    for (std::size_t j = i + 1; j < nodes.size(); ++j) {
      const UiNode& over = nodes[j];
      if (!over.blocksRaycasts || Below(over.object, nodes[i].object)) continue;
      if (desktop::IsRaycastTarget(*over.object) && Inside(nodes[i].rect, over.rect)) return true;
    }
    return false;
  };
  std::vector<std::size_t> reachable;
  for (std::size_t i : pressable)
    if (!covered(i)) reachable.push_back(i);
  for (std::size_t a = 0; a < reachable.size(); ++a)
    for (std::size_t b = a + 1; b < reachable.size(); ++b) {
      const UiNode& x = nodes[reachable[a]];
      const UiNode& y = nodes[reachable[b]];
      if (Below(x.object, y.object) || Below(y.object, x.object)) continue;
      if (Overlap(x.rect, y.rect))
        report(y, "overlap",
               engine::PathOf(*x.object) + " " + Show(x.rect) + " at " + Show(y.rect));
    }
}

std::string UiLayoutCheck::Summary(std::size_t lines) const {
  std::map<std::string, std::pair<const Problem*, int>> seen;
  std::vector<std::string> order;
  for (const Problem& p : problems_) {
    const std::string key = p.path + ": " + p.rule;
    auto [it, fresh] = seen.try_emplace(key, &p, 0);
    if (fresh) order.push_back(key);
    ++it->second.second;
  }
  std::string out;
  for (std::size_t i = 0; i < order.size() && i < lines; ++i) {
    const auto& [first, count] = seen.at(order[i]);
    out += order[i] + " " + first->what + " (" + first->state + " " + first->screen + "; " +
           std::to_string(count) + " times)\n";
  }
  if (order.size() > lines) out += std::to_string(order.size() - lines) + " more\n";
  return out;
}

}  // namespace gravelon::testing
