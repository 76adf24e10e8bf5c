#include "core/application_events.h"

#include "core/profile_store.h"
#include "engine/engine.h"

namespace gravelon::ApplicationEvents {
namespace {

// In the background: the game goes on while the file is written.
void FlushIfOpen() {
  if (ProfileStore::IsOpen()) (void)ProfileStore::Flush();
}

// The only place that waits for the write: the process may end right after.
void FlushBeforeQuitting() {
  if (ProfileStore::IsOpen()) ProfileStore::FlushNow();
  ProfileStore::WaitForPendingWrite();
}

}  // namespace

void Bind(engine::Engine& engine) {
  engine.applicationPaused.AddListener([](bool paused) {
    if (paused) FlushIfOpen();
  });
  engine.applicationFocused.AddListener([](bool focused) {
    if (!focused) FlushIfOpen();
  });
  engine.applicationQuitting.AddListener(FlushBeforeQuitting);
}

void Pause(bool paused) {
  if (engine::Engine::exists())
    engine::Engine::instance().SendApplicationPause(paused);
  else if (paused)
    FlushIfOpen();
}

void Focus(bool focused) {
  if (engine::Engine::exists())
    engine::Engine::instance().SendApplicationFocus(focused);
  else if (!focused)
    FlushIfOpen();
}

void Quit() {
  if (engine::Engine::exists())
    engine::Engine::instance().SendApplicationQuit();
  else
    FlushBeforeQuitting();
}

}  // namespace gravelon::ApplicationEvents
