#pragma once
#include <chrono>
// Plays a scenario script against a game session: frames, input, widget actions and
// expectations. Exit status: 0 every expectation held, 1 one did not (or an action
// could not be done), 2 a script error (unknown command, a path that names nothing).
#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "engine/frontend.h"
#include "runner/script.h"
#include "runner/session.h"

namespace engine {
class Entity;
}

namespace runner {

class ScriptRunner {
 public:
  ScriptRunner(Session& session, engine::Frontend* frontend, std::ostream& out, std::ostream& err);
  int Run(const Script& script);
  // Frames paced to the wall clock (--realtime, `realtime on`): each frame advances the
  // game by the real time since the last one (at least the frame time, at most 0.25 s),
  // so that service timeouts and `until` limits count real seconds.
  void SetRealtime(bool on);

  enum class Outcome { Ok, Failed, Error, Quit, Interrupted };
  using Handler = Outcome (ScriptRunner::*)(const ScriptLine& line);

  // One command of the language. A command with a `subcommand` ("expect text") is
  // matched on its first two words; the argument counts exclude the matched words.
  struct Command {
    std::string_view name, subcommand;
    std::size_t minArgs, maxArgs;
    std::string_view usage;    // "frames N"
    std::string_view summary;  // one line: what it does
    Handler run;
  };
  // The most frames one waiting command (`seconds`, `until`, `until-scene`) may run:
  // four and a half hours of game time at 60 Hz.
  static constexpr long kMaxFramesPerCommand = 1'000'000;
  // The shortest frame time `dt` accepts, in seconds.
  static constexpr float kMinFrameTime = 0.001f;

  // Every command, in the order the help lists them.
  static std::span<const Command> Commands();
  // The command list as docs/scripts.md shows it: usage, then its summary.
  static void PrintHelp(std::ostream& out);

 private:
  static const Command kCommands[];

  Outcome Execute(const ScriptLine& line);
  // The script error of a wrong argument: "usage: " and the running command's usage.
  Outcome BadArguments(const ScriptLine& line);

  // The handlers of the table (script_actions.cpp, script_expect.cpp).
  Outcome Frames(const ScriptLine& line);
  Outcome Seconds(const ScriptLine& line);
  Outcome FrameTime(const ScriptLine& line);
  Outcome UntilScene(const ScriptLine& line);
  Outcome UntilActive(const ScriptLine& line);
  Outcome UntilText(const ScriptLine& line);
  Outcome Click(const ScriptLine& line);
  Outcome SetToggle(const ScriptLine& line);
  Outcome SetSlider(const ScriptLine& line);
  Outcome ChooseOption(const ScriptLine& line);
  Outcome TypeText(const ScriptLine& line);
  Outcome SetColor(const ScriptLine& line);
  Outcome Key(const ScriptLine& line);
  Outcome Axis(const ScriptLine& line);
  Outcome Tilt(const ScriptLine& line);
  Outcome Online(const ScriptLine& line);
  Outcome Realtime(const ScriptLine& line);
  Outcome PickFile(const ScriptLine& line);
  Outcome QuitGame(const ScriptLine& line);
  Outcome Screenshot(const ScriptLine& line);
  Outcome ExpectText(const ScriptLine& line);
  Outcome ExpectActive(const ScriptLine& line);
  Outcome ExpectInteractable(const ScriptLine& line);
  Outcome ExpectValue(const ScriptLine& line);
  Outcome ExpectScene(const ScriptLine& line);
  Outcome ExpectChildren(const ScriptLine& line);
  Outcome ExpectStore(const ScriptLine& line);
  Outcome ExpectMixer(const ScriptLine& line);
  Outcome ExpectLink(const ScriptLine& line);
  Outcome ExpectLog(const ScriptLine& line);
  Outcome Dump(const ScriptLine& line);
  // The vehicle commands (script_vehicle_commands.cpp).
  Outcome Teleport(const ScriptLine& line);
  Outcome DumpObject(const ScriptLine& line);
  Outcome ExpectNear(const ScriptLine& line);
  Outcome ExpectSpeed(const ScriptLine& line);
  // How a vehicle looks, and counted text (script_look_commands.cpp).
  Outcome ExpectPaint(const ScriptLine& line);
  Outcome ExpectDecal(const ScriptLine& line);
  Outcome ExpectCount(const ScriptLine& line);

  // One frame of the current frame time; false when the run must stop: the window
  // closed or a quit signal came.
  bool Frame();
  // What ends a run that Frame stopped.
  Outcome Stopped() const { return interruptedBy_ ? Outcome::Interrupted : Outcome::Quit; }
  Outcome RunFor(const ScriptLine& line, float seconds);
  Outcome RunUntil(const ScriptLine& line, const std::function<bool()>& done, float timeout,
                   const std::string& what);

  // A script error when waiting `seconds` at the current frame time would take more
  // than kMaxFramesPerCommand frames.
  Outcome CheckFrameBudget(const ScriptLine& line, float seconds);
  // The script error of a waiting command that ran out of frames while the game's
  // clock stood still.
  Outcome OutOfFrames(const ScriptLine& line);

  // The object at a path argument; reports a script error when it names nothing.
  engine::Entity* Resolve(const ScriptLine& line, std::size_t arg);
  // A path that starts with @player: the player's vehicle, whatever its name.
  engine::Entity* ResolvePlayer(const ScriptLine& line, std::size_t arg);
  template <class T>
  T* Widget(const ScriptLine& line, std::size_t arg, const char* kind);
  // Fails (1) when the widget cannot be used by a player right now.
  Outcome CheckUsable(const ScriptLine& line, engine::Entity& object);
  // The widget at the path argument, checked as a player's action would be, then `action`.
  template <class T, class Action>
  Outcome Use(const ScriptLine& line, const char* kind, Action action);

  Outcome Fail(const ScriptLine& line, const std::string& found);
  // `reason` may quote the script; `help` is the runner's own text (a command list).
  Outcome Error(const ScriptLine& line, const std::string& reason, const std::string& help = "");

  Session& session_;
  engine::Frontend* frontend_;
  std::ostream& out_;
  std::ostream& err_;
  std::string name_;
  const Command* command_ = nullptr;  // the command being run
  float dt_ = 1.0f / 60.0f;
  bool realtime_ = false;
  std::chrono::steady_clock::time_point lastFrame_;
  bool windowClosed_ = false;
  int interruptedBy_ = 0;
};

}  // namespace runner
