#pragma once
// A list of handlers called in the order they were added (a button's click, a slider's
// change). Handlers added or removed while it runs take effect from the next call.
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  void AddListener(Handler h) { handlers_.push_back(std::move(h)); }
  void RemoveAllListeners() { handlers_.clear(); }
  int listenerCount() const { return static_cast<int>(handlers_.size()); }
  void Invoke(Args... args) const {
    auto copy = handlers_;
    for (auto& h : copy) h(args...);
  }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace engine
