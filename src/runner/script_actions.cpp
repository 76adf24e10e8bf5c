// The commands of the script language that run frames or act as the player.
#include <algorithm>
#include <ostream>

#include "core/store_value.h"
#include "engine/app.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/object_path.h"
#include "engine/scene.h"
#include "engine/ui/color_picker.h"
#include "engine/ui/selectable.h"
#include "platform/gallery/gallery_picker.h"
#include "runner/script_number.h"
#include "runner/script_runner.h"
#include "runner/ui_dump.h"

namespace runner {

// Finds the object named by word `arg` and its component of type T. Callers return Outcome::Error
// on null without a message of their own, so a null result has to be reported by the time it
// leaves here.
template <class T>
T* ScriptRunner::Widget(const ScriptLine& line, std::size_t arg, const char* kind) {
  engine::Entity* o = Resolve(line, arg);
  if (!o) return nullptr;
  T* w = o->Get<T>();
  if (!w) Error(line, line.words[arg] + " is not a " + kind);
  return w;
}

// The shared path of the widget commands: find the widget at word 1, check that it can be used,
// then run `action`. The action's own outcome is returned, so it can still fail. Callers parse
// their other arguments first, so a malformed value is reported before the path is even looked up.
template <class T, class Action>
ScriptRunner::Outcome ScriptRunner::Use(const ScriptLine& line, const char* kind, Action action) {
  T* widget = Widget<T>(line, 1, kind);
  if (!widget) return Outcome::Error;
  // Any outcome but Ok is passed on unchanged and the action does not run.
  if (auto r = CheckUsable(line, widget->entity()); r != Outcome::Ok) return r;
  return action(*widget);
}

// Zero is accepted and runs nothing. The loop ends at the first frame that reports false, and
// Stopped() then decides the outcome.
ScriptRunner::Outcome ScriptRunner::Frames(const ScriptLine& line) {
  auto n = ParseInt(line.words[1]);
  if (!n || *n < 0) return BadArguments(line);
  for (int i = 0; i < *n; ++i)
    if (!Frame()) return Stopped();
  return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::Seconds(const ScriptLine& line) {
  auto s = ParseFloat(line.words[1]);
  if (!s || *s < 0) return BadArguments(line);
  return RunFor(line, *s);
}

// `dt 2` is a bad argument, while `dt 0` or a negative time gets the message about the minimum.
// The value is only stored here; no frame runs.
ScriptRunner::Outcome ScriptRunner::FrameTime(const ScriptLine& line) {
  auto s = ParseFloat(line.words[1]);
  if (!s || *s > 1) return BadArguments(line);
  // Shorter frames would take the game's clock, a float, nowhere: `seconds` would
  // never end.
  if (*s < kMinFrameTime)
    return Error(line, "a frame time is at least " + gravelon::FormatFloat(kMinFrameTime) + " s");
  dt_ = *s;
  return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::UntilScene(const ScriptLine& line) {
  const auto& w = line.words;
  auto n = ParseInt(w[1]);
  // The size counts the command word, so three words mean that T was given: `until-scene 2 5`
  // waits up to 5 s, `until-scene 2` up to 30 s.
  auto t = w.size() == 3 ? ParseFloat(w[2]) : std::optional<float>(30.0f);
  if (!n || !t) return BadArguments(line);
  const int index = *n;
  // The active scene is fetched anew at each test, since it can change or be null between frames;
  // no scene pointer is kept.
  return RunUntil(
      line,
      [index] {
        auto* s = engine::Scenes::Active();
        return s && s->buildIndex() == index;
      },
      *t, "scene " + std::to_string(index) + " is not active");
}

// A malformed path is an error at once, but a path that finds nothing only keeps the wait going,
// so a script can wait for an object that does not exist yet. The path is parsed once and looked
// up at each test.
ScriptRunner::Outcome ScriptRunner::UntilActive(const ScriptLine& line) {
  const auto& w = line.words;
  auto t = w.size() == 3 ? ParseFloat(w[2]) : std::optional<float>(30.0f);
  if (!t) return BadArguments(line);
  auto path = engine::ParseObjectPath(w[1]);
  if (!path) return Error(line, "malformed path " + w[1]);
  return RunUntil(
      line,
      [segs = *path] {
        auto* o = engine::FindByPath(segs);
        return o && o->activeInTree();
      },
      *t, w[1] + " is not active");
}

// Waits on what another game or the server does, such as a chat line arriving.
ScriptRunner::Outcome ScriptRunner::UntilText(const ScriptLine& line) {
  const auto& w = line.words;
  // TEXT must be in quotes; a bare word is refused even when it has no spaces.
  if (!line.quoted[2]) return BadArguments(line);
  auto t = w.size() == 4 ? ParseFloat(w[3]) : std::optional<float>(30.0f);
  if (!t) return BadArguments(line);
  auto path = engine::ParseObjectPath(w[1]);
  if (!path) return Error(line, "malformed path " + w[1]);
  // Captured by reference, so it has to outlive every call of the condition. It is declared here
  // and lives until RunUntil has returned.
  std::string last;
  return RunUntil(
      line,
      [segs = *path, wanted = w[2], &last] {
        auto* o = engine::FindByPath(segs);
        return o && o->activeInTree() && ReadText(*o, &last) &&
               last.find(wanted) != std::string::npos;
      },
      *t, w[1] + " does not show \"" + w[2] + "\"");
}

ScriptRunner::Outcome ScriptRunner::Click(const ScriptLine& line) {
  return Use<engine::Button>(line, "button", [](engine::Button& b) {
    b.Press();
    return Outcome::Ok;
  });
}

ScriptRunner::Outcome ScriptRunner::SetToggle(const ScriptLine& line) {
  auto on = ParseOnOff(line.words[2]);
  if (!on) return BadArguments(line);
  // Capturing by reference is enough here and in the commands below, because Use runs the action
  // before it returns.
  return Use<engine::Toggle>(line, "toggle", [&](engine::Toggle& t) {
    t.set_isOn(*on);
    return Outcome::Ok;
  });
}

// The number is not checked against the slider's range here; it goes to set_value as written.
ScriptRunner::Outcome ScriptRunner::SetSlider(const ScriptLine& line) {
  auto v = ParseFloat(line.words[2]);
  if (!v) return BadArguments(line);
  return Use<engine::Slider>(line, "slider", [&](engine::Slider& s) {
    s.set_value(*v);
    return Outcome::Ok;
  });
}

ScriptRunner::Outcome ScriptRunner::ChooseOption(const ScriptLine& line) {
  auto i = ParseInt(line.words[2]);
  if (!i) return BadArguments(line);
  return Use<engine::Dropdown>(line, "drop-down", [&](engine::Dropdown& d) {
    // Options count from 0: with three of them, 0 to 2 are accepted and 3 fails. The count is
    // known only once the widget is found, so this check sits in the action and not beside the
    // parsing.
    if (*i < 0 || *i >= static_cast<int>(d.options.size()))
      return Fail(line, "the drop-down has " + std::to_string(d.options.size()) + " options");
    d.set_value(*i);
    return Outcome::Ok;
  });
}

ScriptRunner::Outcome ScriptRunner::TypeText(const ScriptLine& line) {
  if (!line.quoted[2]) return BadArguments(line);
  return Use<engine::InputField>(line, "input field", [&](engine::InputField& f) {
    f.SubmitText(line.words[2]);
    return Outcome::Ok;
  });
}

ScriptRunner::Outcome ScriptRunner::SetColor(const ScriptLine& line) {
  const auto& w = line.words;
  // Alpha stays 1 when the script gives no A. Words 2 to 5 fill c[0] to c[3], which relies on the
  // command table's limit of five arguments; a higher limit would write past the array.
  float c[4] = {0, 0, 0, 1};
  for (std::size_t i = 2; i < w.size(); ++i) {
    auto v = ParseFloat(w[i]);
    if (!v) return BadArguments(line);
    // A colour picker offers 0..1 only; a script's out-of-range value is taken as the
    // nearest one it offers.
    c[i - 2] = std::clamp(*v, 0.0f, 1.0f);
  }
  return Use<engine::ColorPicker>(line, "colour picker", [&](engine::ColorPicker& p) {
    p.set_color({c[0], c[1], c[2], c[3]});
    return Outcome::Ok;
  });
}

// Sets the key's state and runs no frame itself, so a press takes a `down`, some frames and an
// `up`. A wrong direction word is a bad argument; an unknown key name gets its own message.
ScriptRunner::Outcome ScriptRunner::Key(const ScriptLine& line) {
  const auto& w = line.words;
  if (w[2] != "down" && w[2] != "up") return BadArguments(line);
  auto key = engine::KeyCodeFromName(w[1]);
  if (!key) return Error(line, "unknown key " + w[1]);
  engine::Input::SetKey(*key, w[2] == "down");
  // As a player's key press: it puts the touch controls away.
  if (w[2] == "down") engine::Input::SetLastDevice(engine::InputDevice::Keyboard);
  return Outcome::Ok;
}

// The axis name is not checked here. Any value, zero included, marks the gamepad as the last
// device unless the name begins with "Mouse".
ScriptRunner::Outcome ScriptRunner::Axis(const ScriptLine& line) {
  auto v = ParseFloat(line.words[2]);
  if (!v) return BadArguments(line);
  engine::Input::SetAxis(line.words[1], *v);
  // A held driving axis stands for a pad's stick or trigger; the mouse's axes do not.
  if (!line.words[1].starts_with("Mouse"))
    engine::Input::SetLastDevice(engine::InputDevice::Gamepad);
  return Outcome::Ok;
}

// All three parts are parsed before anything is set, so a bad one leaves the old vector in place.
ScriptRunner::Outcome ScriptRunner::Tilt(const ScriptLine& line) {
  const auto& w = line.words;
  auto x = ParseFloat(w[1]), y = ParseFloat(w[2]), z = ParseFloat(w[3]);
  if (!x || !y || !z) return BadArguments(line);
  engine::Input::SetAcceleration({*x, *y, *z});
  return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::Online(const ScriptLine& line) {
  auto on = ParseOnOff(line.words[1]);
  if (!on) return BadArguments(line);
  engine::App::SetInternetReachable(*on);
  return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::Realtime(const ScriptLine& line) {
  auto on = ParseOnOff(line.words[1]);
  if (!on) return BadArguments(line);
  SetRealtime(*on);
  return Outcome::Ok;
}

// Takes the word `cancel`, quoted or not, as a dismissed picker, passed on as nullopt. A file of
// that name has to be written with a folder, as in `./cancel`.
ScriptRunner::Outcome ScriptRunner::PickFile(const ScriptLine& line) {
  const std::string& answer = line.words[1];
  platform::gallery::GalleryPicker::Answer(answer == "cancel" ? std::nullopt
                                                              : std::optional<std::string>(answer));
  return Outcome::Ok;
}

// Returns Quit rather than Ok, so that the caller can tell a requested end from a command that
// merely succeeded.
ScriptRunner::Outcome ScriptRunner::QuitGame(const ScriptLine&) {
  session_.Quit();
  return Outcome::Quit;
}

// A run without a window is an Error, since the command cannot work there at all; a picture that
// could not be saved is a Fail with the front end's reason.
ScriptRunner::Outcome ScriptRunner::Screenshot(const ScriptLine& line) {
  if (!frontend_) return Error(line, "screenshots need a window; nothing is drawn headless");
  std::string why;
  if (!frontend_->Screenshot(line.words[1], &why)) return Fail(line, why);
  return Outcome::Ok;
}

// The table sends only `ui`, `profile` and `device` here, so the last branch means `device`. A new
// kind of dump needs its own branch, or it would print the device store.
ScriptRunner::Outcome ScriptRunner::Dump(const ScriptLine& line) {
  const std::string& what = line.words[1];
  if (what == "ui")
    DumpUi(out_);
  else if (what == "profile")
    DumpProfile(out_);
  else
    DumpDevice(out_);
  // Hands the dump on before the next command runs, so a reader at the other end of a pipe need
  // not wait for the buffer to fill.
  out_.flush();
  return Outcome::Ok;
}

}  // namespace runner
