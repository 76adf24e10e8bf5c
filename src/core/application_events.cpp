#include "core/application_events.h"

#include "core/profile_store.h"
#include "engine/engine.h"

namespace gravelon::ApplicationEvents {

void Pause(bool paused) {
  if (engine::Engine::exists()) engine::Engine::instance().SendApplicationPause(paused);
  if (paused && ProfileStore::IsOpen()) ProfileStore::Flush();
}

void Focus(bool focused) {
  if (engine::Engine::exists()) engine::Engine::instance().SendApplicationFocus(focused);
  if (!focused && ProfileStore::IsOpen()) ProfileStore::Flush();
}

// The only place that waits for the write: the process may end right after.
void Quit() {
  if (engine::Engine::exists()) engine::Engine::instance().SendApplicationQuit();
  if (ProfileStore::IsOpen()) ProfileStore::FlushNow();
  ProfileStore::WaitForPendingWrite();
}

}  // namespace gravelon::ApplicationEvents
