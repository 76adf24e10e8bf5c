// The `expect` commands of the script language.
#include <charconv>
#include <cmath>

#include "core/device_store.h"
#include "core/profile_store.h"
#include "core/store_value.h"
#include "engine/app.h"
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

// Expected numbers are read as they always were: "inf" is a number here, one that no
// value matches.
std::optional<float> Number(const std::string& s) {
  float v = 0;
  // from_chars ignores the locale and takes no leading space or plus sign. It stops at the first
  // character that does not fit, so the end pointer is compared too: "1.5x" is refused, as is an
  // empty word.
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

std::string Quote(const std::string& s) { return "\"" + gravelon::EscapeText(s) + "\""; }

// "absent", or a literal as written in the script (a quoted word is a string).
std::optional<std::optional<gravelon::StoreValue>> StoreLiteral(const ScriptLine& line,
                                                                std::size_t arg) {
  // The outer optional is empty when the word is no value at all; the inner one is empty when the
  // key is expected to be absent. Quotes are tested first, so `"absent"` is a string of that name
  // and `"12"` is text, not a number.
  const std::string& word = line.words[arg];
  if (line.quoted[arg]) return std::optional<gravelon::StoreValue>(std::string(word));
  if (word == "absent") return std::optional<gravelon::StoreValue>();
  auto parsed = gravelon::ParseLiteral(word);
  if (!parsed) return std::nullopt;
  return std::optional<gravelon::StoreValue>(*parsed);
}

}  // namespace

// Compares the whole text exactly, unlike `until-text`, which looks for a part of it. As in the
// other checks, Error means that the question could not be asked and Fail that the answer was
// wrong; Fail carries what was found.
ScriptRunner::Outcome ScriptRunner::ExpectText(const ScriptLine& line) {
  const auto& w = line.words;
  if (!line.quoted[3]) return BadArguments(line);
  engine::Entity* o = Resolve(line, 2);
  if (!o) return Outcome::Error;
  std::string text;
  if (!ReadText(*o, &text)) return Error(line, w[2] + " shows no text");
  return text == w[3] ? Outcome::Ok : Fail(line, Quote(text));
}

// expect active PATH, expect inactive PATH
ScriptRunner::Outcome ScriptRunner::ExpectActive(const ScriptLine& line) {
  engine::Entity* o = Resolve(line, 2);
  if (!o) return Outcome::Error;
  const bool active = o->activeInTree();
  // Both sides are booleans: for `expect inactive` on an inactive object they are false and false,
  // which passes. An object that cannot be resolved is an error for either form, not a pass for
  // `inactive`.
  if (active == (line.words[1] == "active")) return Outcome::Ok;
  return Fail(line, active ? "active" : "inactive");
}

// expect interactable PATH, expect not-interactable PATH
ScriptRunner::Outcome ScriptRunner::ExpectInteractable(const ScriptLine& line) {
  engine::Entity* o = Resolve(line, 2);
  if (!o) return Outcome::Error;
  auto* s = o->Get<engine::Selectable>();
  if (!s) return Error(line, line.words[2] + " is not a control");
  const bool on = s->IsInteractable();
  // The same comparison as in ExpectActive: the word in the script says which state is wanted, and
  // a mismatch reports the state found.
  if (on == (line.words[1] == "interactable")) return Outcome::Ok;
  return Fail(line, on ? "interactable" : "not interactable");
}

ScriptRunner::Outcome ScriptRunner::ExpectValue(const ScriptLine& line) {
  auto v = Number(line.words[3]);
  if (!v) return BadArguments(line);
  engine::Entity* o = Resolve(line, 2);
  if (!o) return Outcome::Error;
  float found = 0;
  if (!ReadValue(*o, &found)) return Error(line, line.words[2] + " has no value");
  // With 0.75 expected, 0.75005 passes and 0.7502 fails. The margin absorbs float rounding.
  return std::abs(found - *v) <= 1e-4f ? Outcome::Ok : Fail(line, gravelon::FormatFloat(found));
}

ScriptRunner::Outcome ScriptRunner::ExpectScene(const ScriptLine& line) {
  auto n = Number(line.words[2]);
  if (!n) return BadArguments(line);
  auto* s = engine::Scenes::Active();
  // -1 stands for no active scene, and it is what the failure message then shows.
  const int found = s ? s->buildIndex() : -1;
  return found == static_cast<int>(*n) ? Outcome::Ok : Fail(line, std::to_string(found));
}

ScriptRunner::Outcome ScriptRunner::ExpectChildren(const ScriptLine& line) {
  auto n = Number(line.words[3]);
  if (!n) return BadArguments(line);
  engine::Entity* o = Resolve(line, 2);
  if (!o) return Outcome::Error;
  int count = 0;
  // Direct children only. One that is queued for destruction is still in the list but is left out,
  // so the count is right in the same frame as the removal.
  for (auto& c : o->children())
    if (!c->destroyQueued()) ++count;
  return count == static_cast<int>(*n) ? Outcome::Ok : Fail(line, std::to_string(count));
}

// expect profile KEY VALUE, expect device KEY VALUE
ScriptRunner::Outcome ScriptRunner::ExpectStore(const ScriptLine& line) {
  const auto& w = line.words;
  auto expected = StoreLiteral(line, 3);
  if (!expected) return Error(line, "not a value: " + w[3]);
  const auto& values =
      w[1] == "profile" ? gravelon::ProfileStore::Values() : gravelon::DeviceStore::Values();
  auto it = values.find(w[2]);
  // The script expects no value: a missing key passes, and a key that is there fails and shows
  // what it holds.
  if (!*expected)
    return it == values.end() ? Outcome::Ok : Fail(line, gravelon::FormatValue(it->second));
  // Has to come before the comparison below, which reads through the iterator.
  if (it == values.end()) return Fail(line, "absent");
  return gravelon::ValuesMatch(it->second, **expected)
             ? Outcome::Ok
             : Fail(line, gravelon::FormatValue(it->second));
}

ScriptRunner::Outcome ScriptRunner::ExpectMixer(const ScriptLine& line) {
  const auto& w = line.words;
  auto db = Number(w[4]);
  if (!db) return BadArguments(line);
  float found = 0;
  // A name the mixer does not expose is an error, so the initial 0 is never compared as if it were
  // a reading.
  if (!engine::AudioMixer::Get(w[2]).GetFloat(w[3], found))
    return Error(line, "mixer " + w[2] + " exposes no " + w[3]);
  // With -20 expected, -20.005 passes and -20.02 fails.
  return std::abs(found - *db) <= 0.01f ? Outcome::Ok
                                        : Fail(line, gravelon::FormatFloat(found) + " dB");
}

ScriptRunner::Outcome ScriptRunner::ExpectLink(const ScriptLine& line) {
  if (!line.quoted[2]) return BadArguments(line);
  // An empty string here is taken to mean that no link has been opened yet.
  const std::string& found = engine::App::lastOpenedLink();
  return found == line.words[2] ? Outcome::Ok
                                : Fail(line, found.empty() ? "no link opened" : Quote(found));
}

// Looks at the log as it stands and runs no frames, so a line that comes later needs a waiting
// command before this one.
ScriptRunner::Outcome ScriptRunner::ExpectLog(const ScriptLine& line) {
  if (!line.quoted[2]) return BadArguments(line);
  return engine::log::Contains(line.words[2]) ? Outcome::Ok : Fail(line, "no such log line");
}

}  // namespace runner
