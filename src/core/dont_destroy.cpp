/*
 * Counts the objects tagged "music", this one included, so a count above 1 means that another one
 * is already there.
 */
#include "core/dont_destroy.h"

#include "engine/object_path.h"

namespace gravelon {

void DontDestroy::OnCreated() {
  if (engine::FindEntitiesWithTag("music").size() > 1) engine::Destroy(&entity());
  engine::KeepAcrossSceneLoads(&entity());
}

}  // namespace gravelon
