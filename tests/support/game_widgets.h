#pragma once
// One of each of the game's widgets as its UI builder makes them, for the desktop front
// end's tests of the pointer on them (the front end cannot see the content that builds
// them): compiled into gravelon_test_game.
#include <functional>
#include <string>

#include "engine/scene.h"

namespace gravelon::testing {

// A canvas "Canvas" at its 1280 x 720 reference size, centred at (640, 360), holding
// (centres and sizes in canvas units):
//   Go      a button "GO" at (640, 560), 200 x 60, that calls `clicked`
//   Cover   a panel over Go's right end at (720, 560), 40 x 60
//   Switch  a toggle "ON" at (640, 460), 200 x 50
//   Volume  a slider 0..10 at (640, 360), 400 x 30
//   Pick    a dropdown of "a", "b", "c" at (640, 260), 200 x 40
//   Name    an input field of at most 5 characters at (340, 160), 300 x 50, whose end of
//           edit calls `edited`
//   Paint   a colour picker at (1040, 360), 200 x 160
//   Locked  a group that is not interactable at (240, 560), 200 x 60, holding the button
//           Inside "NO" over all of it, that also calls `clicked`
void AddGameWidgets(engine::Scene& scene, std::function<void()> clicked,
                    std::function<void(const std::string&)> edited);

}  // namespace gravelon::testing
