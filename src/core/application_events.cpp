#include "core/application_events.h"

#include "core/profile_store.h"
#include "engine/engine.h"

namespace gravelon::ApplicationEvents {
namespace {

void FlushIfOpen() {
  if (ProfileStore::IsOpen()) ProfileStore::Flush();
}

}  // namespace

void Bind(engine::Engine& engine) {
  engine.applicationPaused.AddListener([](bool paused) {
    if (paused) FlushIfOpen();
  });
  engine.applicationFocused.AddListener([](bool focused) {
    if (!focused) FlushIfOpen();
  });
  engine.applicationQuitting.AddListener(FlushIfOpen);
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
    FlushIfOpen();
}

}  // namespace gravelon::ApplicationEvents
