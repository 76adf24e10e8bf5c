/*
 * Turns the hierarchy under each canvas into screen rectangles. LayoutCanvases finds the outermost
 * enabled canvases, sorts them and walks each tree from the top, handing every child its parent's
 * finished node, so rectangle, scale and group settings flow downwards. ScreenRectOf does the same
 * for a single object by climbing to its canvas and coming back down the chain. Both start from
 * CanvasNode and place rectangles with LayoutRect.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// The logs make doubling and halving weigh the same. A 2560x720 screen with a 1280x720 reference
// has logs 1 and 0; match 0.5 gives 2^0.5, about 1.41. A size of zero or less yields 1, which
// keeps the logs finite and the scale fit to divide by.
float CanvasScaleFactor(glm::vec2 screen, glm::vec2 reference, float match) {
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  const float logW = std::log2(screen.x / reference.x);
  const float logH = std::log2(screen.y / reference.y);
  return std::exp2(logW + (logH - logW) * std::clamp(match, 0.0f, 1.0f));
}

float ExpandScaleFactor(glm::vec2 screen, glm::vec2 reference) {
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  return std::min(screen.x / reference.x, screen.y / reference.y);
}

// The anchors span a part of the parent and sizeDelta is added to that span. In a 1280x720 parent
// at the origin, anchors 0..1 with sizeDelta (-20, -20) and a centred pivot give size 1260x700
// about (640, 360), so the rectangle runs from (10, 10) to (1270, 710).
UiRect LayoutRect(const UiRect& parent, const RectTransform& rt) {
  const glm::vec2 psize = parent.size();
  const glm::vec2 anchorMin = parent.min + psize * rt.anchorMin;
  const glm::vec2 anchorMax = parent.min + psize * rt.anchorMax;
  const glm::vec2 size = (anchorMax - anchorMin) + rt.sizeDelta;
  const glm::vec2 pivotAt = anchorMin + (anchorMax - anchorMin) * rt.pivot + rt.anchoredPosition;
  UiRect r;
  r.min = pivotAt - size * rt.pivot;
  r.max = r.min + size;
  return r;
}

namespace {

struct CanvasRoot {
  Entity* object;
  int sortingOrder;
  std::vector<std::size_t> treeOrder;
};

// The object's first canvas decides whether it is one, as Get finds it.
bool IsCanvasRoot(const Entity& o) {
  const Canvas* c = o.Get<Canvas>();
  return c && c->enabled();
}

// The enabled canvases with no enabled canvas above them: a canvas inside a canvas is
// laid out as part of the outer one.
std::vector<CanvasRoot> FindCanvases() {
  std::vector<CanvasRoot> out;
  Engine& engine = Engine::instance();
  for (Canvas* canvas : engine.ListedOf<Canvas>()) {
    Entity& o = canvas->entity();
    // An object carrying several canvases is listed for its first one only, else its tree would be
    // laid out twice.
    if (o.Get<Canvas>() != canvas) continue;
    bool nested = false;
    for (const Entity* up = o.parent(); up && !nested; up = up->parent())
      nested = IsCanvasRoot(*up);
    if (!nested) out.push_back({&o, canvas->sortingOrder, engine.TreeOrder(o)});
  }
  return out;
}

// An inactive object ends the walk for its whole subtree. The node starts as a copy of the
// parent's, so whatever is not changed here is inherited.
void Walk(Entity& o, const UiNode& parent, bool isCanvas, std::vector<UiNode>& out) {
  if (!o.active()) return;
  UiNode node = parent;
  node.object = &o;
  if (!isCanvas) {
    node.depth = parent.depth + 1;
    if (auto* rt = o.Get<RectTransform>()) {
      // Layout runs in canvas units, then scales about the screen origin.
      UiRect local{parent.rect.min / parent.scale, parent.rect.max / parent.scale};
      UiRect r = LayoutRect(local, *rt);
      node.rect = {r.min * parent.scale, r.max * parent.scale};
    }
  }
  for (auto* g : o.GetAll<CanvasGroup>()) {
    if (!g->enabled()) continue;
    // Groups multiply: 0.5 inside 0.5 draws at 0.25. The flags can only be turned off on the way
    // down, never on again.
    node.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    node.interactable = node.interactable && g->interactable;
    node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
  }
  // Added before its children, which gives the parent-first drawing order.
  out.push_back(node);
  for (auto& child : o.children()) Walk(*child, node, false, out);
}

// The starting node covers the full screen whatever the canvas's own RectTransform says. The
// fallback reference serves an object without a canvas.
UiNode CanvasNode(Entity& canvasObject, glm::vec2 screen) {
  auto* canvas = canvasObject.Get<Canvas>();
  UiNode n;
  n.object = &canvasObject;
  if (!canvas)
    n.scale = CanvasScaleFactor(screen, {1280, 720});
  else if (canvas->scaleMode == Canvas::ScaleMode::Expand)
    n.scale = ExpandScaleFactor(screen, canvas->referenceResolution);
  else
    n.scale = CanvasScaleFactor(screen, canvas->referenceResolution, canvas->matchWidthOrHeight);
  n.rect = {{0, 0}, screen};
  return n;
}

}  // namespace

std::vector<UiNode> LayoutCanvases(glm::vec2 screen) {
  std::vector<UiNode> out;
  if (!Engine::exists()) return out;
  // By sorting order, then in the order of the scenes and their hierarchies.
  std::vector<CanvasRoot> canvases = FindCanvases();
  std::sort(canvases.begin(), canvases.end(), [](const CanvasRoot& a, const CanvasRoot& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.treeOrder < b.treeOrder;
  });
  for (const CanvasRoot& c : canvases) Walk(*c.object, CanvasNode(*c.object, screen), true, out);
  return out;
}

std::optional<UiRect> ScreenRectOf(const Entity& object, glm::vec2 screen) {
  std::vector<const Entity*> chain;
  const Entity* canvas = nullptr;
  for (const Entity* o = &object; o; o = o->parent()) {
    // No break here: a canvas further up overwrites the one found before, leaving the outermost.
    if (o->Get<Canvas>()) canvas = o;
    chain.push_back(o);
  }
  if (!canvas) return std::nullopt;
  // The outermost canvas decides the scale, as in LayoutCanvases.
  UiNode node = CanvasNode(const_cast<Entity&>(*canvas), screen);
  auto it = std::find(chain.begin(), chain.end(), canvas);
  // The chain runs from the object up to the root. The reverse iterator made from the canvas's
  // place points at the element before it, the canvas's child, and goes down to the object. For
  // the canvas itself the loop is empty and the full screen is returned.
  for (auto o = std::make_reverse_iterator(it); o != chain.rend(); ++o) {
    if (auto* rt = (*o)->Get<RectTransform>()) {
      UiRect local{node.rect.min / node.scale, node.rect.max / node.scale};
      UiRect r = LayoutRect(local, *rt);
      node.rect = {r.min * node.scale, r.max * node.scale};
    }
  }
  return node.rect;
}

}  // namespace engine
