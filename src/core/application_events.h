#pragma once
// What the program's main loop tells the game about the application: pause, focus and
// quit reach every live component, and each of them (paused, focus lost, quitting)
// writes the profile store to disk: in the background, except at quit, which returns
// once the file is written.
namespace gravelon::ApplicationEvents {

void Pause(bool paused);
void Focus(bool focused);
void Quit();

}  // namespace gravelon::ApplicationEvents
