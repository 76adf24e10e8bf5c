/*
 * Plays a script line by line: Execute finds the line's command in the table, and Run turns the
 * handler's outcome into the exit status. RunFor and RunUntil check their wait against the frame
 * limit, then call Frame until their condition is met. Frame is where signals are noticed, window
 * events are pumped and the session ticks; when it returns false, Stopped tells the cause from
 * interruptedBy_. Failures and script errors are printed where they are found, so callers only
 * pass the outcome up.
 */
#include "runner/script_runner.h"

#include <algorithm>
#include <ostream>
#include <thread>

#include "core/store_value.h"
#include "engine/game_clock.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/object_path.h"
#include "engine/ui/selectable.h"
#include "runner/quit_signals.h"

namespace runner {

ScriptRunner::ScriptRunner(Session& session, engine::Frontend* frontend, std::ostream& out,
                           std::ostream& err)
    : session_(session), frontend_(frontend), out_(out), err_(err) {}

namespace {
// A stalled machine advances the game by at most this much in one realtime frame.
constexpr float kMaxRealtimeFrame = 0.25f;
}  // namespace

void ScriptRunner::SetRealtime(bool on) {
  // Only the change from off to on restarts the pacing clock. Without this the first paced frame
  // would be measured from an old lastFrame_ and come out too long.
  if (on && !realtime_) lastFrame_ = std::chrono::steady_clock::now();
  realtime_ = on;
}

int ScriptRunner::Run(const Script& script) {
  name_ = engine::log::Printable(script.name, engine::log::kPrintablePathBytes);
  for (const ScriptLine& line : script.lines) {
    switch (Execute(line)) {
      case Outcome::Ok: break;
      case Outcome::Failed: return 1;
      case Outcome::Error: return 2;
      // Quitting, also by closing the window during a wait, counts as success, and the remaining
      // lines do not run.
      case Outcome::Quit: return 0;
      case Outcome::Interrupted:
        err_ << name_ << ":" << line.number << ": stopped by signal " << interruptedBy_
             << "; the game quits\n";
        return ExitStatusOfSignal(interruptedBy_);
    }
  }
  return 0;
}

ScriptRunner::Outcome ScriptRunner::Execute(const ScriptLine& line) {
  const auto& w = line.words;
  const Command* named = nullptr;
  // The first row that fits wins. A row without a subcommand fits on the first word alone; `named`
  // remembers that the first word was known, which decides the error text below.
  for (const Command& c : Commands()) {
    if (c.name != w[0]) continue;
    named = &c;
    if (c.subcommand.empty() || (w.size() > 1 && c.subcommand == w[1])) {
      const std::size_t args = w.size() - (c.subcommand.empty() ? 1 : 2);
      // Set before the count check because BadArguments prints this command's usage. For "expect
      // speed PATH MIN MAX" two of the five words are matched, so args is 3.
      command_ = &c;
      if (args < c.minArgs || args > c.maxArgs) return BadArguments(line);
      return (this->*c.run)(line);
    }
  }
  std::string known;
  // A known first word lists only its own rows, an unknown one the whole table.
  for (const Command& c : Commands())
    if (c.name == w[0] || !named) known += "\n  " + std::string(c.usage);
  if (named)
    return Error(line, w.size() > 1 ? "unknown " + w[0] + " " + w[1] : w[0] + " what?",
                 "one of:" + known);
  return Error(line, "unknown command " + w[0], "the commands are:" + known);
}

ScriptRunner::Outcome ScriptRunner::BadArguments(const ScriptLine& line) {
  return Error(line, "usage: " + std::string(command_->usage));
}

// The script's own text (its lines, names and paths) is echoed escaped and cut short:
// it may hold escape sequences or line breaks.
ScriptRunner::Outcome ScriptRunner::Fail(const ScriptLine& line, const std::string& found) {
  err_ << name_ << ":" << line.number << ": failed: " << engine::log::Printable(line.text)
       << "\n  found: " << engine::log::Printable(found, kMaxScriptLineBytes) << "\n";
  return Outcome::Failed;
}

ScriptRunner::Outcome ScriptRunner::Error(const ScriptLine& line, const std::string& reason,
                                          const std::string& help) {
  err_ << name_ << ":" << line.number << ": script error: " << engine::log::Printable(reason)
       << (help.empty() ? "" : "; ") << help << "\n  in: " << engine::log::Printable(line.text)
       << "\n";
  return Outcome::Error;
}

bool ScriptRunner::Frame() {
  // Tested first, so a pending signal stops the run without another tick.
  if (const int signal = PendingQuitSignal()) {
    interruptedBy_ = signal;
    return false;
  }
  // A closed window still gets this frame ticked and presented; the false comes at the end.
  if (frontend_ && !frontend_->PumpEvents()) windowClosed_ = true;
  float dt = dt_;
  if (realtime_) {
    const auto due = lastFrame_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                      std::chrono::duration<float>(dt_));
    std::this_thread::sleep_until(due);
    const auto now = std::chrono::steady_clock::now();
    // With a 1/60 s frame time, a frame that took 0.1 s advances the game by 0.1 s, and a 2 s
    // stall by 0.25 s with the rest dropped. std::clamp needs dt_ to be no greater than
    // kMaxRealtimeFrame.
    dt = std::clamp(std::chrono::duration<float>(now - lastFrame_).count(), dt_, kMaxRealtimeFrame);
    lastFrame_ = now;
  }
  session_.Tick(dt);
  if (frontend_) frontend_->Present();
  return !windowClosed_;
}

ScriptRunner::Outcome ScriptRunner::CheckFrameBudget(const ScriptLine& line, float seconds) {
  // Compared as floats, so a huge wait cannot overflow a frame count. At 1/60 s the limit is about
  // 16,667 s.
  if (seconds / dt_ <= static_cast<float>(kMaxFramesPerCommand)) return Outcome::Ok;
  return Error(line, gravelon::FormatFloat(seconds) + " s at a frame time of " +
                         gravelon::FormatFloat(dt_) + " s is more than " +
                         std::to_string(kMaxFramesPerCommand) +
                         " frames, the most one command runs");
}

ScriptRunner::Outcome ScriptRunner::OutOfFrames(const ScriptLine& line) {
  return Error(line, "stopped after " + std::to_string(kMaxFramesPerCommand) +
                         " frames: the game's clock no longer advances by the frame time");
}

ScriptRunner::Outcome ScriptRunner::RunFor(const ScriptLine& line, float seconds) {
  if (auto r = CheckFrameBudget(line, seconds); r != Outcome::Ok) return r;
  // The wait follows the game's clock, not a frame count, so long realtime frames need fewer
  // turns. A wait of zero or less runs no frame.
  const float start = engine::GameClock::realSeconds();
  // Half a frame of slack so that "seconds 1" at 60 Hz is exactly 60 frames.
  for (long frames = 0; engine::GameClock::realSeconds() - start + dt_ * 0.5f < seconds; ++frames) {
    if (frames == kMaxFramesPerCommand) return OutOfFrames(line);
    if (!Frame()) return Stopped();
  }
  return Outcome::Ok;
}

ScriptRunner::Outcome ScriptRunner::RunUntil(const ScriptLine& line,
                                             const std::function<bool()>& done, float timeout,
                                             const std::string& what) {
  if (auto r = CheckFrameBudget(line, timeout); r != Outcome::Ok) return r;
  const float start = engine::GameClock::realSeconds();
  // The condition is tested before the timeout: one that already holds costs no frame, and one met
  // by the last frame still passes. A timeout of 0 tests it once.
  for (long frames = 0; !done(); ++frames) {
    if (engine::GameClock::realSeconds() - start >= timeout)
      return Fail(line, what + " after " + gravelon::FormatFloat(timeout) + " s");
    if (frames == kMaxFramesPerCommand) return OutOfFrames(line);
    if (!Frame()) return Stopped();
  }
  return Outcome::Ok;
}

// Null means the error has already been printed, so a caller just returns Outcome::Error.
engine::Entity* ScriptRunner::Resolve(const ScriptLine& line, std::size_t arg) {
  if (arg >= line.words.size()) {
    Error(line, "a path is missing");
    return nullptr;
  }
  if (line.words[arg].starts_with("@player")) return ResolvePlayer(line, arg);
  auto path = engine::ParseObjectPath(line.words[arg]);
  if (!path) {
    Error(line, "malformed path " + line.words[arg]);
    return nullptr;
  }
  engine::Entity* o = engine::FindByPath(*path);
  if (!o) Error(line, line.words[arg] + " names nothing");
  return o;
}

// These are failures, not script errors, because the path did name an object. An active object
// without a Selectable passes.
ScriptRunner::Outcome ScriptRunner::CheckUsable(const ScriptLine& line, engine::Entity& o) {
  if (!o.activeInTree()) return Fail(line, engine::PathOf(o) + " is not active");
  auto* s = o.Get<engine::Selectable>();
  if (s && !s->IsInteractable()) return Fail(line, engine::PathOf(o) + " is not interactable");
  return Outcome::Ok;
}

}  // namespace runner
