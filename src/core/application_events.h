#pragma once
// The game's answer to the application's events: paused and focus lost write the
// profile store to disk in the background; quitting writes it and returns once the file
// is written. Bind ties that to a session's engine; the window and the runner send the
// events through the engine, and these calls send them the same way.
namespace engine {
class Engine;
}

namespace gravelon::ApplicationEvents {

void Bind(engine::Engine& engine);

void Pause(bool paused);
void Focus(bool focused);
void Quit();

}  // namespace gravelon::ApplicationEvents
