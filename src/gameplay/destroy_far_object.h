#pragma once
// Clears away an object once it is farther than clearDistance (metres) from the main
// camera and its body is on no camera's screen. A pedestrian's (human) gives its place
// back to the spawner that made it, if that spawner still exists.
#include "engine/object.h"
#include "engine/render/renderer.h"

namespace gravelon {

class CreateAI;

class DestroyFarObject : public engine::Component {
 public:
  float clearDistance = 150;
  engine::Handle<engine::Entity> myRoot;        // what is destroyed (this object if empty)
  engine::Handle<engine::MeshRenderer> myBody;  // whose visibility keeps it
  bool human = false, vehicle = false;
  // Set by the spawner that placed it: the only count this object lowers.
  engine::Handle<CreateAI> spawner;

  void OnFrame() override;

 private:
  bool destroyed_ = false;
};

}  // namespace gravelon
