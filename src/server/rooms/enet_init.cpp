/*
 * Concurrent first callers wait for a single enet_initialize, and later calls return its stored
 * result, failure included.
 */
#include "server/rooms/enet_init.h"

#include <enet/enet.h>

#include <mutex>

namespace server::rooms {

bool EnsureEnetInitialized() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = enet_initialize() == 0; });
  return ok;
}

}  // namespace server::rooms
