#include "gameplay/object_rotate.h"

#include "engine/time.h"
#include "engine/transform.h"

namespace gravelon {

void objectRotate::Update() { transform().Rotate(axle * speed * engine::Time::deltaTime()); }

}  // namespace gravelon
