#include "core/dont_destroy.h"

#include "engine/object_path.h"

namespace gravelon {

void DontDestroy::Awake() {
  if (engine::FindGameObjectsWithTag("music").size() > 1) engine::Destroy(&gameObject());
  engine::DontDestroyOnLoad(&gameObject());
}

}  // namespace gravelon
