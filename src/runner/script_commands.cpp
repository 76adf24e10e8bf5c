// The command table of the script language: what each command is called, how many
// arguments it takes, its usage line and its handler. docs/scripts.md shows the same
// list (a test compares them).
#include <algorithm>
#include <ostream>

#include "runner/script_runner.h"

namespace runner {

using R = ScriptRunner;

// A row holds the first word, the second word or "", the least and greatest number of arguments,
// the usage, the summary and the handler. The counts leave out the command's own words: `click
// PATH` has 1 and its handler reads word 1, while `expect text PATH "TEXT"` has 2 and its handler
// reads words 2 and 3. Handlers index `words` and `quoted` without checking the size, so a count
// must never allow fewer words than the handler reads. Optional arguments, such as T, are the gap
// between the two counts, and the handler tells them by the number of words.
const R::Command R::kCommands[] = {
    {"frames", "", 1, 1, "frames N", "run N frames", &R::Frames},
    {"seconds", "", 1, 1, "seconds S",
     "run frames until S seconds of unscaled time have passed (at most 10^6 frames)", &R::Seconds},
    {"dt", "", 1, 1, "dt S", "frame time of the following frames: 0.001 to 1 (default 1/60)",
     &R::FrameTime},
    {"until-scene", "", 1, 2, "until-scene N [T]",
     "run frames until scene N is the active scene; fail after T s (default 30)", &R::UntilScene},
    {"until", "", 1, 2, "until PATH [T]",
     "run frames until PATH is active in the hierarchy; fail after T s (default 30)",
     &R::UntilActive},
    {"until-text", "", 2, 3, "until-text PATH \"TEXT\" [T]",
     "run frames until the text shown at PATH contains TEXT; fail after T s (default 30)",
     &R::UntilText},
    {"click", "", 1, 1, "click PATH",
     "press the button at PATH; fails (exit 1) when it is not active or not interactable",
     &R::Click},
    {"toggle", "", 2, 2, "toggle PATH on|off",
     "set a toggle, running its handlers as a click would", &R::SetToggle},
    {"slider", "", 2, 2, "slider PATH V", "set a slider's value, running its handlers",
     &R::SetSlider},
    {"dropdown", "", 2, 2, "dropdown PATH I", "choose option I of a drop-down", &R::ChooseOption},
    {"type", "", 2, 2, "type PATH \"TEXT\"", "set an input field's text and end the edit",
     &R::TypeText},
    {"color", "", 4, 5, "color PATH R G B [A]",
     "set a colour picker's colour, each part clamped to 0..1 (A default 1)", &R::SetColor},
    {"key", "", 2, 2, "key NAME down|up", "a keyboard key (names below)", &R::Key},
    {"axis", "", 2, 2, "axis NAME V", "hold a virtual input axis (Horizontal, Vertical, ...) at V",
     &R::Axis},
    {"tilt", "", 3, 3, "tilt X Y Z", "the device's acceleration vector", &R::Tilt},
    {"online", "", 1, 1, "online on|off",
     "internet reachability (off: the account flows find no server)", &R::Online},
    {"realtime", "", 1, 1, "realtime on|off",
     "pace frames to the wall clock, so service waits and until limits count real time",
     &R::Realtime},
    {"pick-file", "", 1, 1, "pick-file PATH|cancel",
     "the answer of the next gallery picker (or of the one open)", &R::PickFile},
    {"quit", "", 0, 0, "quit", "the application quits (its quit flush runs); the script ends",
     &R::QuitGame},
    {"screenshot", "", 1, 1, "screenshot FILE",
     "save a PNG of the window into an existing folder (windowed only; an error headless)",
     &R::Screenshot},
    {"expect", "text", 2, 2, "expect text PATH \"TEXT\"", "the text shown at PATH (see below)",
     &R::ExpectText},
    {"expect", "active", 1, 1, "expect active PATH", "PATH is active in the hierarchy",
     &R::ExpectActive},
    {"expect", "inactive", 1, 1, "expect inactive PATH", "PATH is not active in the hierarchy",
     &R::ExpectActive},
    {"expect", "interactable", 1, 1, "expect interactable PATH",
     "the control at PATH is interactable", &R::ExpectInteractable},
    {"expect", "not-interactable", 1, 1, "expect not-interactable PATH",
     "the control at PATH is not interactable", &R::ExpectInteractable},
    {"expect", "value", 2, 2, "expect value PATH V",
     "slider value, toggle (1 on, 0 off), drop-down index or image fill; within 1e-4",
     &R::ExpectValue},
    {"expect", "scene", 1, 1, "expect scene N", "scene N is the active scene", &R::ExpectScene},
    {"expect", "children", 2, 2, "expect children PATH N", "number of children of PATH",
     &R::ExpectChildren},
    {"expect", "profile", 2, 2, "expect profile KEY VALUE",
     "a profile store value: 12, 0.75, true, \"text\", RGBA(1,0,0,1), or absent", &R::ExpectStore},
    {"expect", "device", 2, 2, "expect device KEY VALUE", "the same for the device store",
     &R::ExpectStore},
    {"expect", "mixer", 3, 3, "expect mixer NAME PARAM DB",
     "a mixer's exposed parameter, in dB, within 0.01", &R::ExpectMixer},
    {"expect", "link", 1, 1, "expect link \"URL\"", "the last link the game opened",
     &R::ExpectLink},
    {"expect", "log", 1, 1, "expect log \"TEXT\"", "some log line so far contains TEXT",
     &R::ExpectLog},
    {"dump", "ui", 0, 0, "dump ui", "every widget active in the hierarchy, one a line (see below)",
     &R::Dump},
    {"dump", "profile", 0, 0, "dump profile", "every profile key: key, type, value", &R::Dump},
    {"dump", "device", 0, 0, "dump device", "the same for the device store", &R::Dump},
    {"teleport", "", 4, 5, "teleport PATH X Y Z [YAW]",
     "place an object (and its body) facing YAW degrees, at rest (see below)", &R::Teleport},
    {"dump", "object", 1, 1, "dump object PATH",
     "position, rotation, velocity, speed; for a vehicle its drive state and gear", &R::DumpObject},
    {"expect", "near", 5, 5, "expect near PATH X Y Z R", "PATH is within R metres of the point",
     &R::ExpectNear},
    {"expect", "speed", 3, 3, "expect speed PATH MIN MAX",
     "a vehicle's speed in km/h is within MIN..MAX", &R::ExpectSpeed},
    {"expect", "paint", 4, 4, "expect paint PATH R G B",
     "a vehicle's body shows that paint colour, each part within 0.01", &R::ExpectPaint},
    {"expect", "decal", 2, 2, "expect decal PATH painted|blank",
     "a vehicle's body decal holds some paint, or none", &R::ExpectDecal},
    {"expect", "count", 3, 3, "expect count PATH \"TEXT\" N",
     "the text shown at PATH holds TEXT exactly N times (not overlapping)", &R::ExpectCount},
};

// A view of the table itself, not a copy. The table has static storage, so the span stays valid
// after the call, and its length comes from the array, so a new row needs no count kept in step.
// Some rows share a handler that looks at word 1 to tell them apart (active and inactive, profile
// and device, the three plain dumps), so renaming such a second word means changing the handler
// too.
std::span<const R::Command> R::Commands() { return kCommands; }

// Prints one line for each row, in table order, so moving a row moves it in the help as well.
// Commands with a second word are listed once per form: `expect` and `dump` each take several
// lines.
void R::PrintHelp(std::ostream& out) {
  // The usage column is as wide as docs/scripts.md shows it.
  constexpr std::size_t kUsageWidth = 30;
  for (const Command& c : kCommands) {
    // A copy, because the padding below changes it while the table's own text must stay as it is.
    std::string usage(c.usage);
    // Pads the usage to the column, but always leaves at least two spaces before the summary.
    // `frames N` has 8 characters and is filled up to 30. `expect decal PATH painted|blank` has
    // 31, so it becomes 33 and its summary starts three places further right. Without the max,
    // resize would cut that usage off at 30 characters.
    usage.resize(std::max(kUsageWidth, usage.size() + 2), ' ');
    out << usage << c.summary << '\n';
  }
}

}  // namespace runner
