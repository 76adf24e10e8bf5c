#pragma once
// A list the engine keeps of the components that take part in one thing (a frame
// callback, or a kind the renderers draw) while they are active and enabled, in the order
// they became so. Lists make the frame loop's cost follow what runs, not what exists.
//
// A component that leaves during a pass keeps its place, skipped, and one that comes
// back before its turn is reached runs: a pass sees the list as it was when it began,
// plus nothing added after. Places are reclaimed after the pass. A component being
// freed clears its own entry, so the list never holds a dangling pointer.
#include <cstdint>
#include <vector>

namespace engine {

class Component;

// The memberships a component can have, one list each (a component is in at most one
// of the lists by kind).
enum class ListRole : std::uint8_t { FirstFrame, FixedStep, Frame, LateFrame, Kind, Count };
constexpr int kListRoleCount = static_cast<int>(ListRole::Count);

class ComponentList {
 public:
  explicit ComponentList(ListRole role = ListRole::Kind) : role_(role) {}

  void Add(Component& c);
  void Remove(Component& c);
  // Drops the entry of a component that is being freed.
  void Forget(Component& c);

  // Calls f(Component*) for each listed component present when the pass began.
  template <class F>
  void ForEach(F&& f) {
    if (passes_ == 0 && gaps_) Compact();
    ++passes_;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i)
      if (entries_[i].listed) f(entries_[i].component);
    if (--passes_ == 0 && gaps_) Compact();
  }

  // The listed components, in order, without gaps. Valid until the list next changes.
  const std::vector<Component*>& Snapshot();
  ListRole role() const { return role_; }

 private:
  struct Entry {
    Component* component;
    bool listed;
  };
  void Compact();
  bool Holds(const Component& c, std::int32_t slot) const;

  std::vector<Entry> entries_;
  std::vector<Component*> snapshot_;
  ListRole role_;
  int passes_ = 0;
  bool gaps_ = false;
};

}  // namespace engine
