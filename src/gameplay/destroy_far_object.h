#pragma once
// Clears away a pedestrian, a traffic car or a prop once it is left behind: farther than
// `clearDistance` from the main camera and its body out of every camera's view.
#include <functional>

#include "engine/object.h"
#include "engine/render/renderer.h"

namespace gravelon {

class DestroyFarObject : public engine::Component {
 public:
  float clearDistance = 150;                    // m from the main camera
  engine::Handle<engine::GameObject> myRoot;    // what goes; this object when unset
  engine::Handle<engine::MeshRenderer> myBody;  // what must be out of view; none: never seen
  bool human = false;
  bool vehicle = false;
  // Called once when an object marked `human` is destroyed, however it goes: the
  // pedestrian spawner counts its living pedestrians down here.
  std::function<void()> onHumanDestroyed;

  void Update() override;
  void OnDestroy() override;
};

}  // namespace gravelon
