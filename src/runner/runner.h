#pragma once
// The game's command line:
//   gravelon [--headless] [--data-dir DIR] [--seed N] [--script FILE] [--verbose]
//   gravelon store dump FILE | gravelon store check FILE
#include <functional>
#include <memory>

#include "runner/frontend.h"

namespace runner {

class Session;

// What the command line asks of the window.
struct WindowRequest {
  // Live play waits for each frame's time; a scripted run draws as fast as it can.
  bool paced = true;
};

// Makes the window of a windowed run, or null (with a message) when none can be made.
using FrontendFactory = std::function<std::unique_ptr<Frontend>(Session&, const WindowRequest&)>;

// `windowed` is empty in a build without the desktop front end.
int Main(int argc, char** argv, FrontendFactory windowed = {});

}  // namespace runner
