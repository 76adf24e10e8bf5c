#include "runner/script_runner.h"

#include <charconv>
#include <cmath>
#include <ostream>

#include "core/application_events.h"
#include "core/store_value.h"
#include "engine/application.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/object_path.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/ui/color_picker.h"
#include "engine/ui/selectable.h"
#include "runner/ui_dump.h"

namespace runner {
namespace {

std::optional<float> ParseFloat(const std::string& s) {
  float v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<int> ParseInt(const std::string& s) {
  int v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<bool> ParseOnOff(const std::string& s) {
  if (s == "on") return true;
  if (s == "off") return false;
  return std::nullopt;
}

}  // namespace

ScriptRunner::ScriptRunner(Session& session, engine::Frontend* frontend, std::ostream& out,
                           std::ostream& err)
    : session_(session), frontend_(frontend), out_(out), err_(err) {}

int ScriptRunner::Run(const Script& script) {
  name_ = script.name;
  for (const ScriptLine& line : script.lines) {
    switch (Execute(line)) {
      case Outcome::Ok: break;
      case Outcome::Failed: return 1;
      case Outcome::Error: return 2;
      case Outcome::Quit: return 0;
    }
  }
  return 0;
}

ScriptRunner::Outcome ScriptRunner::Fail(const ScriptLine& line, const std::string& found) {
  err_ << name_ << ":" << line.number << ": failed: " << line.text << "\n  found: " << found
       << "\n";
  return Outcome::Failed;
}

ScriptRunner::Outcome ScriptRunner::Error(const ScriptLine& line, const std::string& reason) {
  err_ << name_ << ":" << line.number << ": script error: " << reason << "\n  in: " << line.text
       << "\n";
  return Outcome::Error;
}

bool ScriptRunner::Frame() {
  if (frontend_ && !frontend_->PumpEvents()) windowClosed_ = true;
  session_.Tick(dt_);
  if (frontend_) frontend_->Present();
  return !windowClosed_;
}

ScriptRunner::Outcome ScriptRunner::RunFor(float seconds) {
  const float start = engine::Time::unscaledTime();
  // Half a frame of slack so that "seconds 1" at 60 Hz is exactly 60 frames.
  while (engine::Time::unscaledTime() - start + dt_ * 0.5f < seconds)
    if (!Frame()) return Outcome::Quit;
  return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::RunUntil(const ScriptLine& line,
                                             const std::function<bool()>& done, float timeout,
                                             const std::string& what) {
  const float start = engine::Time::unscaledTime();
  while (!done()) {
    if (engine::Time::unscaledTime() - start >= timeout)
      return Fail(line, what + " after " + gravelon::FormatFloat(timeout) + " s");
    if (!Frame()) return Outcome::Quit;
  }
  return Outcome::Ok;
}

engine::GameObject* ScriptRunner::Resolve(const ScriptLine& line, std::size_t arg) {
  if (arg >= line.words.size()) {
    Error(line, "a path is missing");
    return nullptr;
  }
  auto path = engine::ParseObjectPath(line.words[arg]);
  if (!path) {
    Error(line, "malformed path " + line.words[arg]);
    return nullptr;
  }
  engine::GameObject* o = engine::FindByPath(*path);
  if (!o) Error(line, line.words[arg] + " names nothing");
  return o;
}

template <class T>
T* ScriptRunner::Widget(const ScriptLine& line, std::size_t arg, const char* kind) {
  engine::GameObject* o = Resolve(line, arg);
  if (!o) return nullptr;
  T* w = o->GetComponent<T>();
  if (!w) Error(line, line.words[arg] + " is not a " + kind);
  return w;
}

template <class T, class Action>
ScriptRunner::Outcome ScriptRunner::Use(const ScriptLine& line, const char* kind, Action action) {
  T* widget = Widget<T>(line, 1, kind);
  if (!widget) return Outcome::Error;
  if (auto r = CheckUsable(line, widget->gameObject()); r != Outcome::Ok) return r;
  return action(*widget);
}

ScriptRunner::Outcome ScriptRunner::CheckUsable(const ScriptLine& line, engine::GameObject& o) {
  if (!o.activeInHierarchy()) return Fail(line, engine::PathOf(o) + " is not active");
  auto* s = o.GetComponent<engine::Selectable>();
  if (s && !s->IsInteractable()) return Fail(line, engine::PathOf(o) + " is not interactable");
  return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::Execute(const ScriptLine& line) {
  const auto& w = line.words;
  const std::string& cmd = w[0];
  auto need = [&](std::size_t min, std::size_t max) {
    return w.size() >= min + 1 && w.size() <= max + 1;
  };
  auto usage = [&](const char* form) { return Error(line, std::string("usage: ") + form); };

  if (cmd == "frames") {
    auto n = need(1, 1) ? ParseInt(w[1]) : std::nullopt;
    if (!n || *n < 0) return usage("frames N");
    for (int i = 0; i < *n; ++i)
      if (!Frame()) return Outcome::Quit;
    return Outcome::Ok;
  }
  if (cmd == "seconds") {
    auto s = need(1, 1) ? ParseFloat(w[1]) : std::nullopt;
    if (!s || *s < 0) return usage("seconds S");
    return RunFor(*s);
  }
  if (cmd == "dt") {
    auto s = need(1, 1) ? ParseFloat(w[1]) : std::nullopt;
    if (!s || *s <= 0 || *s > 1) return usage("dt S (0 < S <= 1)");
    dt_ = *s;
    return Outcome::Ok;
  }
  if (cmd == "until-scene") {
    auto n = need(1, 2) ? ParseInt(w[1]) : std::nullopt;
    auto t = w.size() == 3 ? ParseFloat(w[2]) : std::optional<float>(30.0f);
    if (!n || !t) return usage("until-scene N [T]");
    const int index = *n;
    return RunUntil(
        line,
        [index] {
          auto* s = engine::SceneManager::GetActiveScene();
          return s && s->buildIndex() == index;
        },
        *t, "scene " + std::to_string(index) + " is not active");
  }
  if (cmd == "until") {
    auto t = w.size() == 3 ? ParseFloat(w[2]) : std::optional<float>(30.0f);
    if (!need(1, 2) || !t) return usage("until PATH [T]");
    auto path = engine::ParseObjectPath(w[1]);
    if (!path) return Error(line, "malformed path " + w[1]);
    auto segs = *path;
    return RunUntil(
        line,
        [segs] {
          auto* o = engine::FindByPath(segs);
          return o && o->activeInHierarchy();
        },
        *t, w[1] + " is not active");
  }
  if (cmd == "click") {
    if (!need(1, 1)) return usage("click PATH");
    return Use<engine::Button>(line, "button", [](engine::Button& b) {
      b.Press();
      return Outcome::Ok;
    });
  }
  if (cmd == "toggle") {
    auto on = need(2, 2) ? ParseOnOff(w[2]) : std::nullopt;
    if (!on) return usage("toggle PATH on|off");
    return Use<engine::Toggle>(line, "toggle", [&](engine::Toggle& t) {
      t.set_isOn(*on);
      return Outcome::Ok;
    });
  }
  if (cmd == "slider") {
    auto v = need(2, 2) ? ParseFloat(w[2]) : std::nullopt;
    if (!v) return usage("slider PATH V");
    return Use<engine::Slider>(line, "slider", [&](engine::Slider& s) {
      s.set_value(*v);
      return Outcome::Ok;
    });
  }
  if (cmd == "dropdown") {
    auto i = need(2, 2) ? ParseInt(w[2]) : std::nullopt;
    if (!i) return usage("dropdown PATH I");
    return Use<engine::Dropdown>(line, "drop-down", [&](engine::Dropdown& d) {
      if (*i < 0 || *i >= static_cast<int>(d.options.size()))
        return Fail(line, "the drop-down has " + std::to_string(d.options.size()) + " options");
      d.set_value(*i);
      return Outcome::Ok;
    });
  }
  if (cmd == "type") {
    if (!need(2, 2) || !line.quoted[2]) return usage("type PATH \"TEXT\"");
    return Use<engine::InputField>(line, "input field", [&](engine::InputField& f) {
      f.SubmitText(w[2]);
      return Outcome::Ok;
    });
  }
  if (cmd == "color") {
    if (!need(4, 5)) return usage("color PATH R G B [A]");
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 2; i < w.size(); ++i) {
      auto v = ParseFloat(w[i]);
      if (!v) return usage("color PATH R G B [A]");
      c[i - 2] = *v;
    }
    return Use<engine::ColorPicker>(line, "colour picker", [&](engine::ColorPicker& p) {
      p.set_color({c[0], c[1], c[2], c[3]});
      return Outcome::Ok;
    });
  }
  if (cmd == "key") {
    if (!need(2, 2) || (w[2] != "down" && w[2] != "up")) return usage("key NAME down|up");
    auto key = engine::KeyCodeFromName(w[1]);
    if (!key) return Error(line, "unknown key " + w[1]);
    engine::Input::SetKey(*key, w[2] == "down");
    return Outcome::Ok;
  }
  if (cmd == "axis") {
    auto v = need(2, 2) ? ParseFloat(w[2]) : std::nullopt;
    if (!v) return usage("axis NAME V");
    engine::Input::SetAxis(w[1], *v);
    return Outcome::Ok;
  }
  if (cmd == "tilt") {
    if (!need(3, 3)) return usage("tilt X Y Z");
    auto x = ParseFloat(w[1]), y = ParseFloat(w[2]), z = ParseFloat(w[3]);
    if (!x || !y || !z) return usage("tilt X Y Z");
    engine::Input::SetAcceleration({*x, *y, *z});
    return Outcome::Ok;
  }
  if (cmd == "online") {
    auto on = need(1, 1) ? ParseOnOff(w[1]) : std::nullopt;
    if (!on) return usage("online on|off");
    engine::Application::SetInternetReachable(*on);
    return Outcome::Ok;
  }
  if (cmd == "quit") {
    if (!need(0, 0)) return usage("quit");
    session_.Quit();
    return Outcome::Quit;
  }
  if (cmd == "screenshot") {
    if (!need(1, 1)) return usage("screenshot FILE");
    if (!frontend_) return Error(line, "screenshots need a window; nothing is drawn headless");
    std::string why;
    if (!frontend_->Screenshot(w[1], &why)) return Fail(line, why);
    return Outcome::Ok;
  }
  if (cmd == "expect") return Expect(line);
  if (cmd == "dump") return Dump(line);
  return Error(line, "unknown command " + cmd);
}

ScriptRunner::Outcome ScriptRunner::Dump(const ScriptLine& line) {
  if (line.words.size() != 2) return Error(line, "usage: dump ui|profile|device");
  const std::string& what = line.words[1];
  if (what == "ui")
    DumpUi(out_);
  else if (what == "profile")
    DumpProfile(out_);
  else if (what == "device")
    DumpDevice(out_);
  else
    return Error(line, "usage: dump ui|profile|device");
  out_.flush();
  return Outcome::Ok;
}

}  // namespace runner
