// The game with its window: the runner plays the session, the desktop front end draws
// it, feeds it the player's input and plays its sounds.
#include "desktop/frontend.h"
#include "runner/runner.h"

int main(int argc, char** argv) {
  return runner::Main(argc, argv,
                      [](runner::Session& session, const runner::WindowRequest& window) {
                        return desktop::MakeFrontend(session, {.paced = window.paced});
                      });
}
