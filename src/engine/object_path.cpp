/*
 * Turns text paths into entities and back. ParseObjectPath splits the text into segments, then
 * Match filters one level of siblings by name and Continue descends to the next, the two recursing
 * until the last segment. PathOf climbs from an entity to its root and writes indexes where names
 * repeat. Entities queued for destruction are left out when paths are resolved.
 */
#include "engine/object_path.h"

#include <charconv>

#include "engine/engine.h"
#include "engine/object.h"

namespace engine {

std::optional<std::vector<PathSegment>> ParseObjectPath(std::string_view path) {
  std::vector<PathSegment> out;
  if (path.empty()) return std::nullopt;
  std::size_t start = 0;
  // With <= a trailing slash yields one more, empty segment, so "a/" is rejected, while "a" ends
  // with start at 2 and leaves the loop.
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    std::string_view part = path.substr(start, slash - start);
    if (part.empty()) return std::nullopt;
    PathSegment seg;
    if (part.back() == ']') {
      const auto open = part.rfind('[');
      if (open == std::string_view::npos || open == 0) return std::nullopt;
      // For "Wheel[-1]", open is 5 and the length 9, so two characters from position 6 are taken:
      // "-1".
      std::string_view digits = part.substr(open + 1, part.size() - open - 2);
      int index = 0;
      auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
      // The whole text between the brackets must be a number that fits an int; "[1x]" and "[]"
      // fail.
      if (ec != std::errc() || ptr != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
      seg.index = index;
      part = part.substr(0, open);
    }
    seg.name = std::string(part);
    out.push_back(std::move(seg));
    start = slash + 1;
  }
  return out;
}

namespace {

Entity* Match(const std::vector<Entity*>& siblings, const std::vector<PathSegment>& path,
              std::size_t at);

std::vector<Entity*> ChildrenOf(const Entity& o) {
  std::vector<Entity*> out;
  for (auto& c : o.children())
    if (!c->destroyQueued()) out.push_back(c.get());
  return out;
}

Entity* Continue(Entity* o, const std::vector<PathSegment>& path, std::size_t at) {
  if (at + 1 == path.size()) return o;
  return Match(ChildrenOf(*o), path, at + 1);
}

Entity* Match(const std::vector<Entity*>& siblings, const std::vector<PathSegment>& path,
              std::size_t at) {
  const PathSegment& seg = path[at];
  std::vector<Entity*> named;
  for (Entity* s : siblings)
    if (s->name == seg.name) named.push_back(s);
  if (seg.index) {
    int i = *seg.index;
    // With three matches, -1 becomes 2, the last; -4 becomes -1 and fails the range check.
    if (i < 0) i += static_cast<int>(named.size());
    if (i < 0 || i >= static_cast<int>(named.size())) return nullptr;
    return Continue(named[i], path, at);
  }
  // Without an index, a dead end under one candidate falls back to the next sibling of that name.
  for (Entity* candidate : named)
    if (Entity* found = Continue(candidate, path, at)) return found;
  return nullptr;
}

}  // namespace

Entity* FindByPath(const std::vector<PathSegment>& path) {
  if (path.empty() || !Engine::exists()) return nullptr;
  std::vector<Entity*> roots;
  for (Entity* r : Engine::instance().AllRoots())
    if (!r->destroyQueued()) roots.push_back(r);
  return Match(roots, path, 0);
}

Entity* FindByPath(std::string_view path) {
  auto parsed = ParseObjectPath(path);
  return parsed ? FindByPath(*parsed) : nullptr;
}

std::vector<Entity*> FindEntitiesWithTag(std::string_view tag) {
  std::vector<Entity*> out;
  if (!Engine::exists()) return out;
  auto visit = [&](auto& self, Entity& o) -> void {
    // An inactive entity hides its whole subtree, so the walk stops here.
    if (!o.active() || o.destroyQueued()) return;
    if (o.tag == tag) out.push_back(&o);
    for (auto& c : o.children()) self(self, *c);
  };
  for (Entity* r : Engine::instance().AllRoots()) visit(visit, *r);
  return out;
}

std::string PathOf(const Entity& object) {
  std::vector<const Entity*> chain;
  for (const Entity* o = &object; o; o = o->parent()) chain.push_back(o);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Entity* o = *it;
    std::vector<Entity*> siblings =
        o->parent() ? ChildrenOf(*o->parent()) : Engine::instance().AllRoots();
    // Same-named siblings are counted from 0 in order; the second of three gets index 1.
    int sameName = 0, index = 0;
    for (Entity* s : siblings)
      if (s->name == o->name) {
        if (s == o) index = sameName;
        ++sameName;
      }
    if (!out.empty()) out += '/';
    out += o->name;
    if (sameName > 1) out += "[" + std::to_string(index) + "]";
  }
  return out;
}

}  // namespace engine
