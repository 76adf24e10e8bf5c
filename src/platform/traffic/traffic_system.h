#pragma once
// The traffic system's controller in its additive scene "TrafficSystem". Empty for now:
// when it starts it reports that the traffic is ready (the game hides its loading
// overlay then). The traffic issue fills it with cars along the road graph.
#include <functional>

#include "engine/object.h"

namespace platform::traffic {

class TrafficSystem : public engine::Component {
 public:
  static inline TrafficSystem* manage = nullptr;
  std::function<void()> onReady;  // bound by the scene's builder

  void Awake() override { manage = this; }
  void Start() override {
    if (onReady) onReady();
  }
  void OnDestroy() override {
    if (manage == this) manage = nullptr;
  }
};

}  // namespace platform::traffic
