#pragma once
// A list of handlers called in the order they were added (a button's click, a slider's
// change). Handlers added or removed while it runs take effect from the next call.
// A handler added with an owner (a component, or any other Lifetime) belongs to it: it
// is never called once the owner has been destroyed, and RemoveListeners(owner) takes
// away every handler that owner added.
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/lifetime.h"

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // A handler that stays until RemoveAllListeners.
  void AddListener(Handler h) { Add(std::move(h), std::nullopt); }
  // A handler that lasts as long as `owner` does.
  void AddListener(const Lifetime& owner, Handler h) { Add(std::move(h), LifetimeWatch(owner)); }
  void RemoveListeners(const Lifetime& owner) {
    std::erase_if(listeners_,
                  [&](const Listener& l) { return l.owner && l.owner->watches(owner); });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  // Handlers that would be called now.
  int listenerCount() const {
    return static_cast<int>(std::count_if(listeners_.begin(), listeners_.end(),
                                          [](const Listener& l) { return l.live(); }));
  }
  void Invoke(Args... args) const {
    auto copy = listeners_;
    // An earlier handler may destroy a later one's owner: check each just before its call.
    for (auto& l : copy)
      if (l.live()) l.handler(args...);
  }

 private:
  struct Listener {
    Handler handler;
    std::optional<LifetimeWatch> owner;  // empty: not owned
    bool live() const { return !owner || owner->alive(); }
  };
  void Add(Handler h, std::optional<LifetimeWatch> owner) {
    // Handlers of destroyed owners go here, so that a long-lived event does not grow.
    std::erase_if(listeners_, [](const Listener& l) { return !l.live(); });
    listeners_.push_back({std::move(h), std::move(owner)});
  }
  std::vector<Listener> listeners_;
};

}  // namespace engine
