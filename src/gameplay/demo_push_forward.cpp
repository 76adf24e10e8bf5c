/*
 * Gives a rigid body one forward push; an object without a Rigidbody is left alone.
 */
#include "gameplay/demo_push_forward.h"

#include "engine/physics/rigidbody.h"
#include "engine/transform.h"

namespace gravelon {

void DemoPushForward::OnFirstFrame() {
  if (auto* body = Get<engine::Rigidbody>()) body->AddForce(transform().forward() * force);
}

}  // namespace gravelon
