#include "engine/component_list.h"

#include "engine/object.h"

namespace engine {

// A slot names this component's place only if the entry there is this component: one
// listed by an engine that was replaced (tests that make a second engine) is not here.
bool ComponentList::Holds(const Component& c, std::int32_t slot) const {
  return slot >= 0 && static_cast<std::size_t>(slot) < entries_.size() &&
         entries_[static_cast<std::size_t>(slot)].component == &c;
}

void ComponentList::Add(Component& c) {
  std::int32_t& slot = c.listSlots_[static_cast<int>(role_)];
  if (Holds(c, slot)) {
    entries_[static_cast<std::size_t>(slot)].listed = true;  // back in its old place
    return;
  }
  slot = static_cast<std::int32_t>(entries_.size());
  entries_.push_back({&c, true});
}

void ComponentList::Remove(Component& c) {
  const std::int32_t slot = c.listSlots_[static_cast<int>(role_)];
  if (!Holds(c, slot)) return;
  entries_[static_cast<std::size_t>(slot)].listed = false;
  gaps_ = true;
}

void ComponentList::Forget(Component& c) {
  std::int32_t& slot = c.listSlots_[static_cast<int>(role_)];
  if (Holds(c, slot)) entries_[static_cast<std::size_t>(slot)] = {nullptr, false};
  slot = -1;
  gaps_ = true;
}

void ComponentList::Compact() {
  std::size_t kept = 0;
  for (Entry& e : entries_) {
    if (!e.listed) {
      if (e.component) e.component->listSlots_[static_cast<int>(role_)] = -1;
      continue;
    }
    e.component->listSlots_[static_cast<int>(role_)] = static_cast<std::int32_t>(kept);
    entries_[kept++] = e;
  }
  entries_.resize(kept);
  gaps_ = false;
}

const std::vector<Component*>& ComponentList::Snapshot() {
  if (passes_ == 0 && gaps_) Compact();
  snapshot_.clear();
  for (const Entry& e : entries_)
    if (e.listed) snapshot_.push_back(e.component);
  return snapshot_;
}

}  // namespace engine
