#pragma once
// Loose props a chasing car drives into: they fall as dynamic bodies and go after a
// while. The removal belongs to the prop itself, so it happens even when the car that
// knocked it is gone or has stopped chasing.
#include "engine/object.h"

namespace gravelon {

// Makes `part` a dynamic rigid body with a solid collider (its trigger turned solid,
// or a box of its size when it has none).
void KnockOver(engine::Entity& part);
// Destroys `prop` `seconds` of game time from now.
void ScheduleRemoval(engine::Entity& prop, float seconds);

}  // namespace gravelon
