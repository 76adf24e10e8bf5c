// The `expect` commands of the script language.
#include <charconv>
#include <cmath>

#include "core/device_store.h"
#include "core/profile_store.h"
#include "core/store_value.h"
#include "engine/application.h"
#include "engine/audio/audio.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/object_path.h"
#include "engine/scene.h"
#include "engine/ui/selectable.h"
#include "runner/script_runner.h"
#include "runner/ui_dump.h"

namespace runner {
namespace {

std::optional<float> Number(const std::string& s) {
  float v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

std::string Quote(const std::string& s) { return "\"" + gravelon::EscapeText(s) + "\""; }

// "absent", or a literal as written in the script (a quoted word is a string).
std::optional<std::optional<gravelon::StoreValue>> StoreLiteral(const ScriptLine& line,
                                                                std::size_t arg) {
  const std::string& word = line.words[arg];
  if (line.quoted[arg]) return std::optional<gravelon::StoreValue>(std::string(word));
  if (word == "absent") return std::optional<gravelon::StoreValue>();
  auto parsed = gravelon::ParseLiteral(word);
  if (!parsed) return std::nullopt;
  return std::optional<gravelon::StoreValue>(*parsed);
}

}  // namespace

ScriptRunner::Outcome ScriptRunner::Expect(const ScriptLine& line) {
  const auto& w = line.words;
  if (w.size() < 2) return Error(line, "expect what?");
  const std::string& what = w[1];
  auto usage = [&](const char* form) { return Error(line, std::string("usage: expect ") + form); };

  if (what == "text") {
    if (w.size() != 4 || !line.quoted[3]) return usage("text PATH \"TEXT\"");
    engine::GameObject* o = Resolve(line, 2);
    if (!o) return Outcome::Error;
    std::string text;
    if (!ReadText(*o, &text)) return Error(line, w[2] + " shows no text");
    return text == w[3] ? Outcome::Ok : Fail(line, Quote(text));
  }
  if (what == "active" || what == "inactive") {
    if (w.size() != 3) return usage("active|inactive PATH");
    engine::GameObject* o = Resolve(line, 2);
    if (!o) return Outcome::Error;
    const bool active = o->activeInHierarchy();
    if (active == (what == "active")) return Outcome::Ok;
    return Fail(line, active ? "active" : "inactive");
  }
  if (what == "interactable" || what == "not-interactable") {
    if (w.size() != 3) return usage("interactable|not-interactable PATH");
    engine::GameObject* o = Resolve(line, 2);
    if (!o) return Outcome::Error;
    auto* s = o->GetComponent<engine::Selectable>();
    if (!s) return Error(line, w[2] + " is not a control");
    const bool on = s->IsInteractable();
    if (on == (what == "interactable")) return Outcome::Ok;
    return Fail(line, on ? "interactable" : "not interactable");
  }
  if (what == "value") {
    auto v = w.size() == 4 ? Number(w[3]) : std::nullopt;
    if (!v) return usage("value PATH V");
    engine::GameObject* o = Resolve(line, 2);
    if (!o) return Outcome::Error;
    float found = 0;
    if (!ReadValue(*o, &found)) return Error(line, w[2] + " has no value");
    return std::abs(found - *v) <= 1e-4f ? Outcome::Ok : Fail(line, gravelon::FormatFloat(found));
  }
  if (what == "scene") {
    auto n = w.size() == 3 ? Number(w[2]) : std::nullopt;
    if (!n) return usage("scene N");
    auto* s = engine::SceneManager::GetActiveScene();
    const int found = s ? s->buildIndex() : -1;
    return found == static_cast<int>(*n) ? Outcome::Ok : Fail(line, std::to_string(found));
  }
  if (what == "children") {
    auto n = w.size() == 4 ? Number(w[3]) : std::nullopt;
    if (!n) return usage("children PATH N");
    engine::GameObject* o = Resolve(line, 2);
    if (!o) return Outcome::Error;
    int count = 0;
    for (auto& c : o->children())
      if (!c->destroyQueued()) ++count;
    return count == static_cast<int>(*n) ? Outcome::Ok : Fail(line, std::to_string(count));
  }
  if (what == "profile" || what == "device") {
    if (w.size() != 4) return usage("profile|device KEY VALUE");
    auto expected = StoreLiteral(line, 3);
    if (!expected) return Error(line, "not a value: " + w[3]);
    const auto& values =
        what == "profile" ? gravelon::ProfileStore::Values() : gravelon::DeviceStore::Values();
    auto it = values.find(w[2]);
    if (!*expected)
      return it == values.end() ? Outcome::Ok : Fail(line, gravelon::FormatValue(it->second));
    if (it == values.end()) return Fail(line, "absent");
    return gravelon::ValuesMatch(it->second, **expected)
               ? Outcome::Ok
               : Fail(line, gravelon::FormatValue(it->second));
  }
  if (what == "mixer") {
    auto db = w.size() == 5 ? Number(w[4]) : std::nullopt;
    if (!db) return usage("mixer NAME PARAM DB");
    float found = 0;
    if (!engine::AudioMixer::Get(w[2]).GetFloat(w[3], found))
      return Error(line, "mixer " + w[2] + " exposes no " + w[3]);
    return std::abs(found - *db) <= 0.01f ? Outcome::Ok
                                          : Fail(line, gravelon::FormatFloat(found) + " dB");
  }
  if (what == "link") {
    if (w.size() != 3 || !line.quoted[2]) return usage("link \"URL\"");
    const std::string& found = engine::Application::lastOpenedURL();
    return found == w[2] ? Outcome::Ok
                         : Fail(line, found.empty() ? "no link opened" : Quote(found));
  }
  if (what == "log") {
    if (w.size() != 3 || !line.quoted[2]) return usage("log \"TEXT\"");
    return engine::log::Contains(w[2]) ? Outcome::Ok : Fail(line, "no such log line");
  }
  return Error(line, "unknown expectation " + what);
}

}  // namespace runner
