// The game with its window: the runner plays the session, the desktop front end draws
// it, feeds it the player's input and plays its sounds.
#include <string_view>

#include "desktop/frontend.h"
#include "runner/runner.h"

int main(int argc, char** argv) {
  // A scripted run goes as fast as it draws; live play keeps the display's pace.
  bool scripted = false;
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--script" ||
        std::string_view(argv[i]).starts_with("--script="))
      scripted = true;
  return runner::Main(argc, argv, [scripted](runner::Session&) {
    return desktop::MakeFrontend({.paced = !scripted});
  });
}
