#pragma once
// What a window adds to a game session: events in, a drawn frame out, screenshots.
// The headless runner has none; the runner drives it, the desktop implements it.
#include <filesystem>
#include <string>

namespace engine {

class Frontend {
 public:
  virtual ~Frontend() = default;
  // Feeds window, keyboard, mouse and pad events to the engine; false once the player
  // closed the window.
  virtual bool PumpEvents() = 0;
  // Draws the current frame (and, for a live session, waits for the frame's time).
  virtual void Present() = 0;
  virtual bool Screenshot(const std::filesystem::path& file, std::string* error) = 0;
};

}  // namespace engine
